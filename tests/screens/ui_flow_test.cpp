// The screen controller on the real scene: the message box's two modes and its refusals, the revive
// price and the first death's time, the hell-mode entry, the sound and vibration switches, the
// progress bar, the restart control's delay and the screens on a window that changes shape.
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/LocalizedText.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::UI;
using game::UI_Callback;
namespace Settings = engine::Settings;

class Flow : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        LoadGame();
    }
};

TEST_F(Flow, PlainMessageRunsItsCallbackOnceWhenClosed) {
    UI& ui = Ui();
    int closed = 0;
    ui.MessageBox("hello", "", [&] { ++closed; });
    EXPECT_TRUE(Shown(ui.messagebox));
    EXPECT_EQ(TextOf(ui.messageText), "hello");
    EXPECT_FALSE(Shown(ui.messageTitle)) << "an empty title stays hidden";
    EXPECT_TRUE(Shown(ui.messageClose));
    EXPECT_FALSE(Shown(ui.messageYes));
    EXPECT_FALSE(Shown(ui.messageICON));

    // The background closes a plain message (ctype 1), and the callback runs once.
    Click(ui.messageBG.get());
    EXPECT_FALSE(Shown(ui.messagebox));
    EXPECT_EQ(closed, 1);
    ui.CloseMessageBox(0);
    EXPECT_EQ(closed, 1) << "closing again runs nothing";

    // A callback that opens the next message keeps that message's callback.
    int second = 0;
    ui.MessageBox("first", "T", [&] { ui.MessageBox("second", "", [&] { ++second; }); });
    EXPECT_TRUE(Shown(ui.messageTitle));
    EXPECT_EQ(TextOf(ui.messageTitle), "T");
    Click(ui.messageClose.get());
    EXPECT_TRUE(Shown(ui.messagebox));
    EXPECT_EQ(TextOf(ui.messageText), "second");
    Click(ui.messageClose.get());
    EXPECT_EQ(second, 1);
}

TEST_F(Flow, YesNoQuestionNeedsAnAnswerAndRefusesOtherMessages) {
    UI& ui = Ui();
    int yes = 0, no = 0, other = 0;
    ui.MessageBoxYes_No("skin?", "", [&] { ++yes; ui.CloseMessageBox(0); }, [&] { ++no; ui.CloseMessageBox(0); }, 2);
    EXPECT_EQ(ui.messageboxType, 1);
    EXPECT_FALSE(Shown(ui.messageBG));
    EXPECT_FALSE(Shown(ui.messageClose));
    EXPECT_TRUE(Shown(ui.messageICON));
    EXPECT_EQ(ui.messageICON->GetComponent<engine::Image>()->sprite, ui.icons[2]);
    EXPECT_EQ(TextOf(ui.messageYes->GetChild(0)), L("Yes"));
    EXPECT_EQ(TextOf(ui.messageNo->GetChild(0)), L("No"));

    // While it is open, further messages are dropped with their callbacks.
    ui.MessageBox("other", "", [&] { ++other; });
    ui.MessageBoxYes_No("other", "", {}, {}, 0);
    EXPECT_EQ(TextOf(ui.messageText), "skin?");
    EXPECT_EQ(ui.messageboxType, 1);

    ui.CloseMessageBox(1);
    EXPECT_TRUE(Shown(ui.messagebox)) << "a control passing 1 cannot dismiss a question";
    Click(ui.messageNo.get());
    EXPECT_FALSE(Shown(ui.messagebox));
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(other, 0);

    // The answers are rebound for each question: the old ones do not fire again.
    ui.MessageBoxYes_No("again", "", [&] { ++yes; ui.CloseMessageBox(0); }, {}, -1);
    EXPECT_FALSE(Shown(ui.messageICON)) << "icon id -1 hides the icon";
    Click(ui.messageYes.get());
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);

    // An icon id past the list shows the first icon.
    ui.MessageBoxYes_No("icon", "", [&] { ui.CloseMessageBox(0); }, {}, int(ui.icons.size()));
    EXPECT_EQ(ui.messageICON->GetComponent<engine::Image>()->sprite, ui.icons[0]);
}

TEST_F(Flow, RevivePriceGrowsWithRevivesAndTheFirstDeathIsStampedOnce) {
    UI& ui = Ui();
    Settings::DeleteKey("ReviveCount");
    ui.ShowRevive();
    EXPECT_EQ(TextOf(ui.reviveCountText), "x1");
    const std::string first = Settings::GetString("LastDieTime", "null");
    EXPECT_EQ(first.size(), 21u);
    EXPECT_EQ(first, "2024-03-09   12:00:00");
    EXPECT_EQ(UI::toDataTime(first), Day(2024, 3, 9));

    Settings::SetInt("ReviveCount", 2);
    engine::Clock::Advance(3600);
    ui.ShowRevive();
    EXPECT_EQ(TextOf(ui.reviveCountText), "x3");
    EXPECT_EQ(ui._reviveMoneyCount, 3);
    EXPECT_EQ(Settings::GetString("LastDieTime", "null"), first) << "written at the first death only";
}

TEST_F(Flow, StoredDateTimesParseOnlyTheirOwnPattern) {
    EXPECT_EQ(UI::toString(Day(2024, 2, 29, 7, 5, 9)), "2024-02-29   07:05:09");
    EXPECT_EQ(UI::toDataTime("2024-02-29   07:05:09"), Day(2024, 2, 29, 7, 5, 9));
    for (const char* bad : {"2023-02-29   07:05:09", "2024-02-29 07:05:09", "2024-2-29   07:05:09",
                            "2024-02-29   24:00:00", "null", "", "2024-02-29   07:05:09 "})
        EXPECT_FALSE(UI::toDataTime(bad)) << bad;
}

TEST_F(Flow, HellModeOpensAtLevelTwentyWithThreeTicketsOnAFreshProfile) {
    UI& ui = Ui();
    game::Base::currentLevel = 18;
    ui.showHellModeBox();
    EXPECT_FALSE(Shown(ui.hellModeBox));
    EXPECT_TRUE(Shown(ui.messagebox));
    EXPECT_EQ(TextOf(ui.messageText), L("HELLSTAGELIMIT"));
    ui.CloseMessageBox(0);

    game::Base::currentLevel = 19;
    Settings::DeleteKey("currentTickets");
    ui.showHellModeBox();
    EXPECT_TRUE(Shown(ui.hellModeBox));
    EXPECT_FALSE(Shown(ui.messagebox));
    EXPECT_EQ(ui.hellTickets->text, "x3");
    EXPECT_EQ(game::Base::currentTickets, 3);

    // Tickets hoarded over months, shown on opening and as they change.
    for (int tickets : {INT32_MAX, 12345}) {
        Settings::SetInt("currentTickets", tickets);
        ui.showHellModeBox();
        game::BaseProfile::AddHellTicket(0);
        EXPECT_TRUE(ui.hellTickets->fits()) << ui.hellTickets->text;
    }
    EXPECT_EQ(ui.hellTickets->text, "x12.3K");
}

TEST_F(Flow, SoundAndVibrationSwitches) {
    UI& ui = Ui();
    auto clicking = [&] { return ui.click->isPlaying(); };

    // A fresh profile: the settings box writes both switches on and shows no off mark.
    Settings::DeleteKey("soundsOn");
    Settings::DeleteKey("vibrateOn");
    ui.OpenNewSettingBox();
    EXPECT_EQ(Settings::GetInt("soundsOn", -1), 1);
    EXPECT_EQ(Settings::GetInt("vibrateOn", -1), 1);
    EXPECT_FALSE(Shown(ui.soundoff));
    EXPECT_FALSE(Shown(ui.vibrateoff));
    ui.CloseNewSettingBox();

    // Sound with the key missing counts as on: the press turns it off, silently.
    Settings::DeleteKey("soundsOn");
    ui.click->Stop();
    ui.SoundsClicked();
    EXPECT_EQ(Settings::GetInt("soundsOn", -1), 0);
    EXPECT_EQ(engine::Audio::masterVolume(), 0.0f);
    ui.OpenNewSettingBox();
    EXPECT_TRUE(Shown(ui.soundoff));
    ui.click->Stop();
    ui.SoundsClicked();
    EXPECT_EQ(Settings::GetInt("soundsOn", -1), 1);
    EXPECT_EQ(engine::Audio::masterVolume(), 1.0f);
    EXPECT_FALSE(Shown(ui.soundoff));
    EXPECT_TRUE(clicking()) << "the click plays once the sound is back on";

    // Vibration with the key missing reads as off: the press stores 0, the next one 1.
    Settings::DeleteKey("vibrateOn");
    ui.VibrateClicked();
    EXPECT_EQ(Settings::GetInt("vibrateOn", -1), 0);
    EXPECT_EQ(game::Base::vibrateOn, 0);
    EXPECT_TRUE(Shown(ui.vibrateoff));
    ui.VibrateClicked();
    EXPECT_EQ(Settings::GetInt("vibrateOn", -1), 1);
    EXPECT_EQ(game::Base::vibrateOn, 1);
    EXPECT_FALSE(Shown(ui.vibrateoff));
}

TEST_F(Flow, ProgressBarFillsAndBlendsItsColourAlongTheTower) {
    UI& ui = Ui();
    game::Base* base = game::Base::Instance();
    ASSERT_NE(base, nullptr);
    GameObject* ball = GameObject::Create("ball");
    game::mc* controller = ball->AddComponent<game::mc>();
    auto* bar = Widget("progression")->GetComponent<engine::Image>();
    controller->progression = bar;
    ui._mc = controller;
    base->platforms.clear();
    for (int i = 0; i < 11; ++i) base->platforms.push_back(GameObject::Create("p" + std::to_string(i)));

    struct Case {
        int platform;
        float fill;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{5, 0.5f}, Case{10, 1.0f}}) {
        controller->currentPlayformId = c.platform;
        Frame();
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.platform;
        const engine::Color want = ui.colorStart + (ui.colorEnd - ui.colorStart) * c.fill;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(bar->color[k], want[k], 1e-6f) << c.platform;
    }
}

TEST_F(Flow, RestartControlAppearsASecondAfterTheDeathScreen) {
    GameObject* ball = GameObject::Create("ball");
    game::mc* controller = ball->AddComponent<game::mc>();
    controller->restartMenu = Widget("restartMenu");
    controller->restartBTN = Widget("restartBTN");
    Ui()._mc = controller;
    controller->restartMenu->SetActive(true);
    controller->restartBTN->SetActive(false);
    controller->restartBTNTime = 1.0f;
    Frames(55);
    EXPECT_FALSE(controller->restartBTN->activeSelf());
    Frames(6);
    EXPECT_TRUE(controller->restartBTN->activeSelf());
}

// A window that goes wide (full screen, a resize) keeps every screen whole: the screens and the ad
// canvas scale alike, the death screen's lowest control stays on the screen and the banner under it.
TEST_F(Flow, ScreensFollowTheWindowWhenItChangesShape) {
    GameObject* adCanvas = engine::Find("AdCanvas");
    ASSERT_NE(adCanvas, nullptr);
    auto* restart = engine::RectTransform::Of(Widget("restartBTN"));
    auto* banner = engine::RectTransform::Of(adCanvas->FindDeep("banner"));
    for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{390, 844}}) {
        engine::Screen::SetSize(size.x, size.y);
        Frame();
        const engine::Rect r = restart->screenRect(), b = banner->screenRect();
        EXPECT_GE(r.yMin(), b.yMax()) << size.x << "x" << size.y;
        EXPECT_LE(r.yMax(), float(size.y)) << size.x << "x" << size.y;
        EXPECT_FLOAT_EQ(restart->pixelScale(), banner->pixelScale()) << size.x << "x" << size.y;
    }
}

TEST_F(Flow, SecondLevelBoxesReturnToTheMenuOnlyBetweenRuns) {
    UI& ui = Ui();
    GameObject* shop = GameObject::Create("shop", ui.secondFuncBox.get());
    ui.OpenSecondBox();
    shop->SetActive(true);
    EXPECT_FALSE(Shown(ui.mainScence));
    game::mc::stat = game::PLAYING;
    ui.CloseSecondBox();
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_FALSE(Shown(ui.mainScence));
    game::mc::stat = game::WAITTING;
    ui.OpenGiftBox(0);
    ui.CloseSkinBox();
    EXPECT_TRUE(Shown(ui.mainScence));
}

TEST_F(Flow, CountersFollowTheProfile) {
    game::BaseProfile::setPrefs("spirit", 7);
    game::BaseProfile::setPrefs("revivemoney", 4);
    game::BaseProfile::setPrefs("coin", 250);
    EXPECT_EQ(TextOf(Ui().spiritCount), "7");
    EXPECT_EQ(TextOf(Ui().ReviveCount), "4");
    EXPECT_EQ(Ui().coinCount->text, "250");
    game::BaseProfile::setPrefs("spirit", game::Config::Instance().value(game::Config::SpiritMax));
    EXPECT_EQ(TextOf(Ui().spiritRemainTime), L("MAX"));

    // A purse of months of play still fits its pills, shortened.
    game::BaseProfile::setPrefs("spirit", 999999);
    game::BaseProfile::setPrefs("revivemoney", 9999999);
    game::Base::currentCoin = INT32_MAX;
    game::Base::currentCrown = 12345;
    game::Base::currentDiamond = 9999;
    Ui().updateDataWallet();
    EXPECT_EQ(TextOf(Ui().spiritCount), "999K");
    EXPECT_EQ(TextOf(Ui().ReviveCount), "9.99M");
    EXPECT_EQ(Ui().coinCount->text, "2.14B");
    EXPECT_EQ(Ui().crownCount->text, "12.3K");
    EXPECT_EQ(Ui().diamondCount->text, "9999");
    for (engine::Text* t : {Ui().coinCount.get(), Ui().crownCount.get(), Ui().diamondCount.get(),
                            Ui().spiritCount->GetComponent<engine::Text>(), Ui().ReviveCount->GetComponent<engine::Text>()})
        EXPECT_TRUE(t->fits()) << t->path() << " \"" << t->text << "\"";
}

TEST_F(Flow, LocalizedTextFillsItsWidgetEachTimeItIsShown) {
    GameObject* g = GameObject::Create("label", engine::Find("Canvas"));
    auto* text = g->AddComponent<engine::Text>();
    auto* words = game::Localize(text, "LEVEL_N");
    words->XXX = "7";
    words->capitalized = true;
    words->textID = "X_DAY";
    text->text = "stale";
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(text->text, "DAY 7");
    words->textID = "no such key";
    words->XXX.clear();
    words->capitalized = false;
    words->UpdateText();
    EXPECT_EQ(text->text, "String not found!");
}

TEST(LocalizedTextCase, UpperCaseLeavesTagsAlone) {
    EXPECT_EQ(game::LocalizedText::ToUpper("Żółw über ёж <color=#ffffffff>go</color>"),
              "ŻÓŁW ÜBER ЁЖ <color=#ffffffff>GO</color>");
    EXPECT_EQ(game::LocalizedText::ToUpper("点击 a<b"), "点击 A<B");
}

class UnsavedStore : public ScreensTest {};

// A store the game may not write: the player is told once per launch, in the message box, and
// plays on; later levels say nothing more.
TEST_F(UnsavedStore, IsToldOnceAndPlayGoesOn) {
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend(true));
    game::UI::toldUnsaved = false;
    LoadGame();
    EXPECT_TRUE(Shown(Ui().messagebox));
    EXPECT_EQ(TextOf(Ui().messageText), L("PROGRESS_NOT_SAVED"));
    Click(Ui().messageClose.get());
    EXPECT_FALSE(Shown(Ui().messagebox));
    engine::SceneManager::LoadScene("game");
    Frames(2);
    EXPECT_FALSE(Shown(Ui().messagebox)) << "once per launch";
    game::UI::toldUnsaved = false;
}

}  // namespace
}  // namespace screens_test
