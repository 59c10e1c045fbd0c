// The hell-mode stage list on the real scene: one cell per stage with its best completion, and
// pressing a stage through the pointer with and without a hell ticket.
#include <fstream>
#include <sstream>

#include "meta_fixture.h"
#include "screens/HellStage.h"

namespace meta_test {
namespace {

using game::Base;
using game::StageCell;

// Each test stores profile values in Settings before LoadGame, then opens the box and reads the
// built cells back. Stage records go straight onto Base, after loading but before OpenBox, so they
// are in place when the list builds.
class HellStageTest : public MetaTest {
protected:
    void SetUp() override {
        // The base set-up must run first: it creates the folder WriteData writes into and installs
        // the memory settings used below.
        MetaTest::SetUp();
        // A table of the first five shipped stages.
        std::ifstream in(fs::path(RINGFALL_SOURCE_DATA) / "GradeSetHell.csv", std::ios::binary);
        std::string line, text;
        // The counter runs from 0 to 5, so six lines are copied: the header and stages 1 to 5.
        for (int n = 0; n <= 5 && std::getline(in, line); ++n) text += line + "\n";
        WriteData("GradeSetHell.csv", text);
        engine::Settings::SetInt("currentLevel", 19);
        engine::Settings::SetInt("currentSpirit", 10);
    }
    // Opens the hell-mode box and lets its list build.
    void OpenBox() {
        Ui().showHellModeBox();
        Frames(2);
    }
    // Returns an empty list when the panel or its item list is absent, so callers check the size
    // before indexing.
    static std::vector<StageCell*> Cells() {
        GameObject* panel = Widget("HellStage");
        auto* stages = panel ? panel->GetComponent<game::HellStage>() : nullptr;
        std::vector<StageCell*> out;
        if (stages && stages->itemList)
            for (const auto& child : stages->itemList->children())
                if (auto* c = child->GetComponent<StageCell>()) out.push_back(c);
        return out;
    }
};

TEST_F(HellStageTest, OneCellPerStageWithItsBest) {
    LoadGame();
    // Records are keyed by stage id, not list position: entry 4 appears in cells[3] as 57%, its
    // bar filled to 57 / 100 = 0.57.
    Base::hellDatas[2] = 100;
    Base::hellDatas[4] = 57;
    OpenBox();
    std::vector<StageCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 5u);
    const char* rates[] = {"0%", "100%", "0%", "57%", "0%"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        EXPECT_EQ(cells[size_t(i)]->id, i + 1);
        EXPECT_EQ(cells[size_t(i)]->rate->text, rates[i]);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(cells[size_t(i)]->name->text, L(("HELL_NAME_" + n).c_str()));
        EXPECT_EQ(cells[size_t(i)]->desc->text, L(("HELL_DESC_" + n).c_str()));
    }
    EXPECT_FLOAT_EQ(cells[1]->rateBar->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(cells[3]->rateBar->fillAmount(), 0.57f);
}

TEST_F(HellStageTest, AStageWithoutTicketsOnlySaysSo) {
    engine::Settings::SetInt("currentTickets", 0);
    LoadGame();
    OpenBox();
    ASSERT_GE(Cells().size(), 2u);
    Tap(Cells()[1]->gameObject());
    EXPECT_TRUE(Shown(Ui().messagebox));
    EXPECT_EQ(TextOf(Ui().messageText), L("NOTICKET"));
    EXPECT_EQ(Base::currentTickets, 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Settings::GetInt("currentTickets", -1), 0);
    EXPECT_EQ(Base::GameMode, 0);
    EXPECT_TRUE(Shown(Ui().hellModeBox));
}

TEST_F(HellStageTest, AStageWithATicketStartsAndSpendsIt) {
    engine::Settings::SetInt("currentTickets", 3);
    LoadGame();
    OpenBox();
    ASSERT_GE(Cells().size(), 2u);
    Tap(Cells()[1]->gameObject());
    EXPECT_EQ(engine::Settings::GetInt("currentTickets", -1), 2);
    // The mode takes the pressed stage's id: Cells()[1] has id 2.
    EXPECT_EQ(Base::GameMode, 2);
    EXPECT_EQ(engine::Settings::GetInt("crazyStat", 0), 1);
    EXPECT_FALSE(Shown(Ui().hellModeBox));
    EXPECT_FALSE(Shown(Ui().messagebox));
}

TEST_F(HellStageTest, PressesThatNameNoStageDoNothing) {
    engine::Settings::SetInt("currentTickets", 3);
    LoadGame();
    OpenBox();
    auto* stages = Widget("HellStage")->GetComponent<game::HellStage>();
    // Called directly, since a tap needs an existing cell and could not pass null.
    stages->onClickCell(nullptr);
    StageCell* cell = Cells().front();
    // Stage ids start at 1, so 0 matches none.
    cell->id = 0;
    stages->onClickCell(cell);
    EXPECT_EQ(engine::Settings::GetInt("currentTickets", -1), 3);
    EXPECT_TRUE(Shown(Ui().hellModeBox));
}

}  // namespace
}  // namespace meta_test
