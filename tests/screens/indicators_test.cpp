// Floating indicators: at most three of each kind, the oldest evicted, copies that end by themselves
// leave their spawner's list; the flying icon follows its curve, swells on arrival and is gone after
// a second.
#include "platform/anim/animation.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/NewAddCoreText.h"
#include "run/PicMoveByCruve.h"
#include "scene/Icons.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

class Indicators : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        LoadGame();
    }
};

TEST_F(Indicators, AFourthScoreTextEvictsTheFirst) {
    auto* spawner = Widget("AddScore")->GetComponent<game::NewAddCoreText>();
    for (int points : {3, 4, 5}) spawner->AddText(points);
    ASSERT_EQ(spawner->_ListAddScore.size(), 3u);
    engine::Ref<GameObject> first = spawner->_ListAddScore.front();
    EXPECT_EQ(TextOf(first), "+3");
    spawner->AddText(6);
    EXPECT_EQ(spawner->_ListAddScore.size(), 3u);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(TextOf(spawner->_ListAddScore.back()), "+6");
    Frame();
    EXPECT_FALSE(first) << "evicted and destroyed";

    // Each copy plays its clip and leaves the list when it ends.
    Frames(70);
    EXPECT_TRUE(spawner->_ListAddScore.empty());
    EXPECT_EQ(Widget("AddScore")->childCount(), 1u) << "only the template is left";
}

// A chain's texts come a few frames apart, faster than one rises out of the next one's place; prizes
// can come in the same frame. No two live copies may cover each other in any frame, and the newest
// always starts at the bottom.
TEST_F(Indicators, LiveCopiesNeverCoverOneAnother) {
    auto* texts = Widget("AddScore")->GetComponent<game::NewAddCoreText>();
    auto* prizes = Widget("AddReward")->GetComponent<game::NewAddNanGuaReward>();
    auto overlapping = [](const std::vector<engine::Ref<GameObject>>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j) {
                if (!list[i] || !list[j]) continue;
                const engine::Rect a = list[i]->GetComponent<engine::RectTransform>()->canvasRect();
                const engine::Rect b = list[j]->GetComponent<engine::RectTransform>()->canvasRect();
                if (a.y < b.y + b.height && b.y < a.y + a.height) return true;
            }
        return false;
    };
    const int spawnAt[] = {0, 0, 4, 9, 14, 30, 31, 32};
    size_t next = 0;
    for (int frame = 0; frame < 90; ++frame) {
        for (; next < std::size(spawnAt) && spawnAt[next] == frame; ++next) {
            texts->AddText(int(next) * 16);
            prizes->Add("boost");
        }
        Frame();
        EXPECT_FALSE(overlapping(texts->_ListAddScore)) << "score texts, frame " << frame;
        EXPECT_FALSE(overlapping(prizes->_List)) << "prize icons, frame " << frame;
        if (!texts->_ListAddScore.empty() && spawnAt[next - 1] == frame) {
            const float newest = texts->_ListAddScore.back()->GetComponent<engine::RectTransform>()->anchoredPosition.y;
            for (const auto& copy : texts->_ListAddScore)
                EXPECT_GE(copy->GetComponent<engine::RectTransform>()->anchoredPosition.y, newest) << "frame " << frame;
        }
    }
}

TEST_F(Indicators, PumpkinRewardsPickTheirIconAndUnknownNamesShowFireworks) {
    auto* spawner = Widget("AddReward")->GetComponent<game::NewAddNanGuaReward>();
    struct Case {
        const char* name;
        int slot;
    };
    for (const Case& c : {Case{"boost", 0}, Case{"flash", 1}, Case{"spirit", 2}, Case{"revivemoney", 3},
                          Case{"frank", 4}, Case{"lihua", 5}, Case{"no such prize", 5}, Case{"vampire", 6}}) {
        EXPECT_EQ(game::NewAddNanGuaReward::SlotOf(c.name), c.slot) << c.name;
        spawner->Add(c.name);
        auto* image = spawner->_List.back()->GetComponent<engine::Image>();
        EXPECT_EQ(image->sprite, spawner->m_SpriteList[size_t(c.slot)]) << c.name;
        EXPECT_LE(spawner->_List.size(), 3u);
    }
}

TEST_F(Indicators, FlyingIconPausesWhileItsCurveOvershootsSwellsAndGoes) {
    GameObject* tmpl = Widget("PicMoveTemplate");
    GameObject* icon = engine::Instantiate(*tmpl, tmpl->parent());
    icon->SetActive(true);
    auto* move = icon->GetComponent<game::PicMoveByCruve>();
    auto* rect = icon->GetComponent<engine::RectTransform>();
    // The curve overshoots above 1 between t = 0.4 and 0.6.
    move->m_picMoveCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.3f, 0.9f}, {0.5f, 1.5f}, {0.7f, 0.95f}, {1.0f, 1.0f}});
    const glm::vec2 start = rect->position();
    move->m_targetPos = glm::vec3(start + glm::vec2(200.0f, 300.0f), 0.0f);
    move->init(1);
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, game::Icon("revive_money"));

    glm::vec2 inRange{0.0f};
    bool paused = false;
    int swells = 0;
    engine::Ref<GameObject> alive(icon);
    for (int frame = 1; frame <= 62 && alive; ++frame) {
        const float before = rect->localScale.x;
        Frame();
        if (!alive || !alive->activeSelf()) break;
        const float t = float(frame) / 60.0f * game::PicMoveByCruve::kSpeed;
        const float v = move->m_picMoveCurve.Evaluate(t);
        if (v > 1.0f) {
            EXPECT_EQ(rect->position(), inRange) << "frame " << frame;
            paused = true;
        } else {
            inRange = rect->position();
        }
        if (rect->localScale.x > before) {
            EXPECT_NEAR(rect->localScale.x / before, 1.1f, 1e-4f);
            EXPECT_GT(t, 1.0f);
            ++swells;
        }
    }
    EXPECT_TRUE(paused);
    EXPECT_GE(swells, 7);  // frames after 0.87 s
    Frame();
    EXPECT_FALSE(alive) << "gone after a second";
}

}  // namespace
}  // namespace screens_test
