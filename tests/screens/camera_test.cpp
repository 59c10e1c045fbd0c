// The camera follows the ball down and never up, shakes its viewport for a moment and comes back to
// the full screen; the start control checks tickets and stamina, and its clip hands over to the run.
#include "platform/anim/animation.h"
#include "platform/render/camera.h"
#include "run/MainCamera.h"
#include "run/startGameWithAnimation.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::MainCamera;

class Camera : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        GameObject* g = GameObject::Create("Main Camera");
        camera = g->AddComponent<engine::Camera>();
        cam = g->AddComponent<MainCamera>();
        ball = GameObject::Create("mc");
        cam->mc = ball;
        cam->Yoffset = 5.0f;
        Frame();
    }
    float Height() const { return cam->transform().position().y; }
    engine::Camera* camera = nullptr;
    MainCamera* cam = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(Camera, FollowsTheBallDownOnly) {
    cam->transform().SetPosition({0.0f, 20.0f, -50.0f});
    ball->transform().SetPosition({0.0f, 18.0f, -5.5f});
    cam->FollowStep();
    EXPECT_FLOAT_EQ(Height(), 20.0f) << "min(18, 15) + 5";
    ball->transform().SetPosition({0.0f, 12.0f, -5.5f});
    cam->FollowStep();
    EXPECT_FLOAT_EQ(Height(), 17.0f);
    ball->transform().SetPosition({0.0f, 30.0f, -5.5f});
    cam->FollowStep();
    EXPECT_FLOAT_EQ(Height(), 17.0f) << "a bounce up does not lift the camera";
    EXPECT_EQ(cam->transform().position(), glm::vec3(0.0f, 17.0f, -50.0f));

    // Lifted, it rises about 15 units over a second and stays there.
    cam->GoUp();
    Frames(70);
    EXPECT_NEAR(Height(), 32.0f, 0.3f);
    EXPECT_FALSE(cam->isFolloving);
}

TEST_F(Camera, ShakeJittersTheViewportThenRestoresIt) {
    cam->shakeFps = 45.0f;
    cam->shake(3.0f, 0.26f);
    cam->fps = 20.0f;  // whatever the shake used, the defaults come back
    int moves = 0;
    engine::Rect last = camera->rect();
    for (int i = 0; i < 15; ++i) {
        Frame();
        const engine::Rect r = camera->rect();
        if (r.x != last.x || r.y != last.y) ++moves;
        EXPECT_GE(r.x, -0.005f);
        EXPECT_LE(r.x, 0.01f);
        EXPECT_GE(r.y, -0.005f);
        EXPECT_LE(r.y, 0.01f);
        EXPECT_FLOAT_EQ(r.xMax(), 1.0f) << "the corner moves, the far edges stay";
        last = r;
    }
    EXPECT_GE(moves, 4);
    EXPECT_TRUE(cam->isshakeCamera);
    Frames(2);  // 17 frames: past 0.26 s
    EXPECT_FALSE(cam->isshakeCamera);
    EXPECT_EQ(camera->rect().x, 0.0f);
    EXPECT_EQ(camera->rect().y, 0.0f);
    EXPECT_FLOAT_EQ(camera->rect().width, 1.0f);
    EXPECT_FLOAT_EQ(cam->shakeTime, 0.2f);
    EXPECT_FLOAT_EQ(cam->fps, 45.0f);
}

class Start : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        LoadGame();
        starter = Widget("mainstart")->GetComponent<game::startGameWithAnimation>();
    }
    engine::AnimationState* Clip() { return starter->anim->GetState(game::startGameWithAnimation::kClip); }
    game::startGameWithAnimation* starter = nullptr;
};

TEST_F(Start, TapPlaysTheOpeningClipAndItsEndStartsTheRun) {
    game::Base::currentSpirit = 10;
    Click(Widget("tapToStart"));
    EXPECT_TRUE(starter->anim->IsPlaying(game::startGameWithAnimation::kClip));
    EXPECT_EQ(game::Base::currentSpirit, 10) << "the start itself takes no stamina";
    Frames(20);
    EXPECT_TRUE(Shown(Ui().mainScence)) << "the menu stays while the camera moves";
    Frames(50);
    EXPECT_FALSE(Widget("mainstart")->activeSelf());
    EXPECT_FALSE(Shown(Ui().mainScence));
    EXPECT_TRUE(Shown(Ui().InfoBox));
    EXPECT_GT(game::Base::Instance()->platforms.size(), 2u) << "the tower built the level";
    EXPECT_TRUE(MainCamera::Instance()->isFolloving);
}

TEST_F(Start, NoStaminaAsksForTheShopAndPlaysNothing) {
    game::Base::currentSpirit = 0;
    starter->StartAnimation(0);
    EXPECT_FALSE(starter->anim->IsPlaying(game::startGameWithAnimation::kClip));
    EXPECT_TRUE(Shown(Ui().messagebox));
    EXPECT_EQ(TextOf(Ui().messageText), L("NOSPIRIT"));
}

TEST_F(Start, HellStagesCostATicketAndAreClampedToTheTable) {
    const game::CSV& hell = game::Config::Instance().helldata();
    const int last = hell.getCount() - 1;
    game::Base::currentSpirit = 10;
    game::Base::currentTickets = 0;
    starter->StartAnimation(2);
    EXPECT_EQ(TextOf(Ui().messageText), L("NOTICKET"));
    EXPECT_EQ(game::Base::GameMode, 0);
    EXPECT_EQ(game::Base::currentTickets, 0);
    Ui().CloseMessageBox(0);

    game::Base::currentTickets = 2;
    Ui().hellModeBox->SetActive(true);
    starter->StartAnimation(last + 4);
    EXPECT_EQ(game::Base::GameMode, last);
    EXPECT_EQ(game::Base::currentTickets, 1);
    EXPECT_EQ(engine::Settings::GetInt("currentTickets", -1), 1);
    EXPECT_EQ(engine::Settings::GetInt("crazyStat", 0), 1);
    EXPECT_FALSE(Ui().hellModeBox->activeSelf());
    EXPECT_EQ(TextOf(Ui().stageText), L(std::string(hell.getString(last, "name")).c_str()));
}

// The run's caption (the level, or the hell stage's name) waits for the camera and shows on the play
// screen in both modes, though a hell stage hides the level's information.
TEST_F(Start, TheCaptionOfTheLevelOrStageShowsOnceTheRunStarts) {
    game::Base::currentSpirit = 10;
    game::Base::currentTickets = 2;
    for (int stage : {0, 3}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        LoadGame();
        game::mc::stat = game::WAITTING;
        starter = Widget("mainstart")->GetComponent<game::startGameWithAnimation>();
        starter->StartAnimation(stage);
        Frames(20);
        EXPECT_FALSE(Shown(Ui().stageText)) << "not over the menu while the camera moves";
        Frames(50);
        EXPECT_TRUE(Shown(Ui().stageText));
        EXPECT_EQ(Shown(Ui().InfoBox), stage == 0);
        EXPECT_EQ(Shown(Ui().HelInfoBox), stage != 0);
        const std::string caption = TextOf(Ui().stageText);
        EXPECT_EQ(caption, stage == 0 ? game::LanguageLocalizationManager::Text("LEVEL_N", "1")
                                      : L(std::string(game::Config::Instance().helldata().getString(3, "name")).c_str()));
    }
}

TEST_F(Start, AfterADeathTheModeChangesButNothingPlays) {
    game::Base::currentSpirit = 10;
    game::mc::stat = game::DEAD;
    starter->StartAnimation(0);
    EXPECT_EQ(game::Base::GameMode, 0);
    EXPECT_FALSE(starter->anim->IsPlaying(game::startGameWithAnimation::kClip));
    EXPECT_FALSE(Shown(Ui().messagebox));
}

}  // namespace
}  // namespace screens_test
