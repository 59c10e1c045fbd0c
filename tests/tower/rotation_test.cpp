// Turning the tower with drags on the real tower: the per-frame turn, the dead zone, the clamp, the
// fling and its decay, releases without movement, the states that keep the tower still, and the
// scene's tuning (a drag across the screen is about one revolution).
#include "tower_fixture.h"

#include <cmath>

#include "screens/UI.h"

using namespace game;
using namespace tower_test;

namespace {

class Rotation : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        base = BuildScene();
        ball_->isGameStarted = true;
        mc::stat = PLAYING;
        Frame();  // Awake and Start behind us
    }
    // One frame with the pointer held (or not) at x.
    void Pointer(bool down, float x) {
        engine::Input::FrameState s;
        s.pointerDown = down;
        s.pointer = {x, 400.0f};
        engine::Input::BeginFrame(s);
        Frame();
    }
    // Press at x, then `frames` frames moving by step pixels each.
    float Drag(float x, float step, int frames) {
        Pointer(true, x);
        for (int i = 0; i < frames; ++i) Pointer(true, x += step);
        return x;
    }
    Base* base = nullptr;
};

}  // namespace

TEST_F(Rotation, PressAndReleaseInPlaceLeavesTheTowerStill) {
    Pointer(true, 300);
    Pointer(false, 300);
    Pointer(false, 300);
    EXPECT_FLOAT_EQ(base->currentAngle, 0.0f);
    EXPECT_FLOAT_EQ(base->currentAngleSpeed, 0.0f);
}

TEST_F(Rotation, SteadyDragTurnsPerFrameAndAMovingReleaseFlings) {
    base->rotateSpeed = 500.0f;
    base->maxRotSpeed = 200.0f;
    base->minSwipeDistX = 0.003f;
    // 5 % of the 1000-pixel screen per frame to the right: -25 degrees a frame.
    Pointer(true, 100);
    float x = 100;
    for (int i = 1; i <= 6; ++i) {
        Pointer(true, x += 50);
        EXPECT_NEAR(base->currentAngle, -25.0f * float(i), 1e-3f);
        EXPECT_FLOAT_EQ(BaseProfile::currentAngle2, base->currentAngle);
        EXPECT_FLOAT_EQ(base->currentAngleSpeed, 0.0f) << "no free spin while held";
    }
    EXPECT_EQ(base->speedHistory, (std::vector<float>{-25, -25, -25, -25}));
    const glm::vec3 yaw = engine::ToEulerDegrees(base->transform().localRotation());
    EXPECT_NEAR(std::remainder(yaw.y - base->currentAngle, 360.0f), 0.0f, 1e-3f);

    // Released while still moving: 6 x (4 x -25) = -600 degrees a second, of which each 60 fps
    // frame keeps 11/12.
    const float before = base->currentAngle;
    Pointer(false, x += 50);
    EXPECT_NEAR(base->currentAngleSpeed, -600.0f * 11.0f / 12.0f, 1e-2f);
    EXPECT_NEAR(base->currentAngle, before + base->currentAngleSpeed / 60.0f, 1e-3f);
    EXPECT_TRUE(base->speedHistory.empty());
    Pointer(false, x);
    EXPECT_NEAR(base->currentAngleSpeed, -600.0f * (11.0f / 12.0f) * (11.0f / 12.0f), 1e-2f);
}

TEST_F(Rotation, FastDragCountsAsMaxRotSpeedAndTinyOnesGiveNoSamples) {
    base->rotateSpeed = 500.0f;
    base->maxRotSpeed = 200.0f;
    base->minSwipeDistX = 0.003f;
    Drag(0, -300, 1);  // 300 pixels left in one frame: counted as 200
    EXPECT_NEAR(base->currentAngle, 100.0f, 1e-3f);
    EXPECT_EQ(base->speedHistory, (std::vector<float>{100}));
    Pointer(false, -300);

    // Two pixels a frame is inside the dead zone: the tower follows, the samples stay zero, the
    // release does not fling.
    const float x = Drag(500, 2, 5);
    EXPECT_NEAR(base->currentAngle, 100.0f - 5 * 1.0f, 1e-3f);
    EXPECT_EQ(base->speedHistory, (std::vector<float>{0, 0, 0, 0}));
    Pointer(false, x + 2);
    EXPECT_FLOAT_EQ(base->currentAngleSpeed, 0.0f);
}

TEST_F(Rotation, ReleaseWithoutMovementKeepsTheSamplesUntilTheNextPress) {
    base->rotateSpeed = 500.0f;
    const float x = Drag(100, 50, 3);
    Pointer(false, x);  // let go where the pointer was the frame before
    EXPECT_FLOAT_EQ(base->currentAngleSpeed, 0.0f);
    EXPECT_EQ(base->speedHistory.size(), 3u);
    Pointer(true, 600);
    EXPECT_TRUE(base->speedHistory.empty());
    EXPECT_FLOAT_EQ(base->startPosX, 600.0f);
}

TEST_F(Rotation, AdsMessagesShopsAndAnUnstartedGameKeepTheTowerStill) {
    engine::GameObject* uiObject = engine::GameObject::Create("UI");
    UI* ui = uiObject->AddComponent<UI>();
    engine::GameObject* message = engine::GameObject::Create("messagebox");
    engine::GameObject* boxes = engine::GameObject::Create("secondFuncBox");
    engine::GameObject* shop = engine::GameObject::Create("shop", boxes);
    message->SetActive(false);
    shop->SetActive(false);
    ui->messagebox = message;
    ui->secondFuncBox = boxes;
    Frame();

    struct Case {
        const char* what;
        std::function<void()> block, unblock;
    };
    const Case cases[] = {
        {"an advertisement", [] { mc::stat = ADING; }, [] { mc::stat = PLAYING; }},
        {"the message box", [&] { message->SetActive(true); }, [&] { message->SetActive(false); }},
        {"the shop", [&] { shop->SetActive(true); }, [&] { shop->SetActive(false); }},
        {"a game not started", [&] { ball_->isGameStarted = false; }, [&] { ball_->isGameStarted = true; }},
    };
    for (const Case& c : cases) {
        c.block();
        const float before = base->currentAngle;
        const float x = Drag(100, 50, 4);
        Pointer(false, x + 50);
        EXPECT_FLOAT_EQ(base->currentAngle, before) << c.what;
        c.unblock();
        Drag(100, 50, 1);
        Pointer(false, 150);
        EXPECT_NE(base->currentAngle, before) << c.what << ": the tower turns again afterwards";
        base->currentAngleSpeed = 0;
    }
}

TEST_F(Rotation, NothingTurnsOnceTheBallIsNoLongerActiveAndReviveResetsTheAngle) {
    Drag(100, 50, 2);
    const float angle = base->currentAngle;
    EXPECT_NE(angle, 0.0f);
    ball_->isActive = false;
    Drag(100, 50, 2);
    EXPECT_FLOAT_EQ(base->currentAngle, angle);
    base->Revive(3);
    EXPECT_FLOAT_EQ(base->currentAngle, 0.0f);
    EXPECT_FLOAT_EQ(BaseProfile::currentAngle2, 0.0f);
}

TEST_F(Rotation, SceneTuningTurnsAboutOneRevolutionPerScreenWidth) {
    // The scene's own values on a phone-sized screen: a calm drag across the whole width, and a
    // quick swipe that is let go while moving.
    engine::Screen::SetSize(1080, 1920);
    struct Case {
        const char* what;
        float step;
        bool releaseMoving;
    };
    const Case cases[] = {{"calm drag, held at the end", 18.0f, false}, {"quick swipe", 90.0f, true}};
    for (const Case& c : cases) {
        base->currentAngle = 0;
        base->currentAngleSpeed = 0;
        const int frames = int(1080.0f / c.step);
        float x = Drag(0, c.step, frames);
        Pointer(false, c.releaseMoving ? x + c.step : x);
        for (int i = 0; i < 120; ++i) Pointer(false, x);
        const float turned = -base->currentAngle;
        EXPECT_GT(turned, 300.0f) << c.what;
        EXPECT_LT(turned, 450.0f) << c.what;
    }
}
