// Sections: camera and light; ad manager; canvas and helpers; menu; play screen; death screen;
// level-complete screen; overlay boxes; wiring; the debug screen option.
#include "scene/ScreensScene.h"

#include <string>

#include "ads/AdScreen.h"
#include "ads/UnAdsManager.h"
#include "art/SkinLooks.h"
#include "infra/KeepObjToNextScene.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/app/app.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "run/MainCamera.h"
#include "run/NewAddCoreText.h"
#include "run/PicMoveByCruve.h"
#include "run/mc.h"
#include "run/startGameWithAnimation.h"
#include "screens/FinishStars.h"
#include "screens/Leaderboard.h"
#include "scene/Icons.h"
#include "scene/UiBuild.h"
#include "screens/LocalizedText.h"
#include "screens/M_7dayShowCheck.h"
#include "screens/RevivePrompts.h"
#include "screens/TiliUpdate.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec3;
using namespace ui;

// ---- tuning -------------------------------------------------------------------------------------

// The camera looks at the front of the tower from 50 units out and a little above the ball, so that
// the ball sits in the upper third of a portrait screen with two or three platforms in view below.
constexpr float kCameraFov = 50.0f;
// Steeper than the 17.7 degrees that would aim the camera from 16 up and 50 back at the tower's
// axis at ball height. That point therefore lies above the middle of the picture, which leaves
// more room for what is below it.
constexpr float kCameraPitch = 22.0f;
// Used twice: for the camera's starting position and as the Yoffset it follows with. One constant
// keeps the two equal, so the camera starts at the height it will hold.
constexpr float kCameraHeightAboveBall = 16.0f;
// Serves only to place the camera at the start, at 2 + 16 = 18 units.
constexpr float kBallRestHeight = 2.0f;
// The title view of the menu: higher and further out, looking less steeply, so that the game's name
// sits over the top of the tower.
constexpr vec3 kTitleOffset{0.0f, 9.0f, -14.0f};
constexpr float kTitlePitch = -8.0f;
// The camera clip and the menu's fade both take their length from this, so a change here keeps
// them in step. The fade uses 60 percent of it, 0.54 seconds.
constexpr float kOpeningSeconds = 0.9f;

const Color kPill{0.05f, 0.07f, 0.16f, 0.55f};   // behind the counters

// ---- helpers ------------------------------------------------------------------------------------

// A counter on the menu: a dark pill with the icon at its left and the number beside it.
engine::Text* Counter(const std::string& name, GameObject* parent, const Place& place, const char* icon,
                      GameObject** pill = nullptr) {
    engine::Image* back = ui::Picture(name, parent, place, Icon("panel_dark"), kPill);
    const float h = place.size.y;
    ui::Picture("Icon", back->gameObject(), Place::At({0.0f, 0.5f}, {h * 0.5f, 0.0f}, {h * 1.05f, h * 1.05f}),
                Icon(icon));
    engine::Text* count = Number("Count", back->gameObject(),
                                 Place{{0, 0}, {1, 1}, {h * 0.5f, 2.0f}, {-h - 16.0f, 0.0f}}, "0", int(h * 0.5f));
    count->resizeTextMinSize = kCounterMinSize;
    if (pill) *pill = back->gameObject();
    return count;
}

// The name matters beyond debugging: PlayerWith registers the clip under it, and Play, GetState
// and HideOnAnimationEnd's strName refer to clips by that string.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->wrapMode = wrap;
    return clip;
}

// A clip player on the object with one clip under its own name.
engine::Animation* PlayerWith(GameObject* g, const std::shared_ptr<engine::AnimationClip>& clip, bool autoplay) {
    // The clip is set in two places: AddClip makes it reachable by name, and the clip field makes
    // it the player's default, the one that playAutomatically concerns.
    auto* a = g->AddComponent<engine::Animation>();
    a->AddClip(clip, clip->name);
    a->clip = clip;
    a->playAutomatically = autoplay;
    return a;
}

// The objects the build hands to the wiring and to the debug view.
struct Built {
    engine::Ref<UI> ui;
    engine::Ref<engine::Button> restartBTN, restartADBTN, reviveBTN, btnRevive, continueBTN;
    engine::Ref<GameObject> restartMenu, finishMenu;
    engine::Ref<engine::Image> progression, finishSkinBarProcess;
};
// Filled by the builders and read by WireScreens, which runs as a separate step because it needs
// the ball. BuildScreens clears it first, so nothing from an earlier build is carried over.
Built g_built;

// ---- camera and light ---------------------------------------------------------------------------

void BuildCamera() {
    // Done before any clip is made, since the opening clip below drives titleBlend, which is a
    // property of the game's own component and not one of the engine's.
    MainCamera::RegisterAnimProperties();
    // BuildScreens looks this object up by exactly this name to get its clip player for the menu,
    // so a rename has to be made in both places.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = kCameraFov;
    camera->backgroundColor = {0.16f, 0.19f, 0.33f, 1.0f};
    cam->transform().SetPosition({0.0f, kBallRestHeight + kCameraHeightAboveBall, -50.0f});
    cam->transform().SetEulerAngles({kCameraPitch, 0.0f, 0.0f});
    // The component gets its view settings here but no target yet. WireScreens gives it the ball
    // once that exists.
    auto* follow = cam->AddComponent<MainCamera>();
    follow->Yoffset = kCameraHeightAboveBall;
    follow->titleOffset = kTitleOffset;
    follow->titlePitch = kTitlePitch;

    // The opening clip: from the title view down to the play view.
    auto tap = Clip(startGameWithAnimation::kClip, engine::WrapMode::Once);
    // A blend of 1 is the full title view and 0 the play view. The curve eases from 1 to 0 over
    // 0.9 seconds, and its last key leaves the camera exactly on the play view.
    tap->SetCurve("", "titleBlend", engine::AnimationCurve::EaseInOut(0.0f, 1.0f, kOpeningSeconds, 0.0f));
    // Not played on its own: the camera has to stay in the title view until
    // startGameWithAnimation, which is handed this player in BuildStartPanel, starts the run.
    PlayerWith(cam, tap, false);

    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
}

// ---- ad manager ---------------------------------------------------------------------------------

void BuildAds() {
    GameObject* g = GameObject::Create("UnAdsManager");
    // The manager and its three ad kinds share one object and are joined by hand here. DebugScreen
    // also reaches the banner through the manager's _banner.
    auto* manager = g->AddComponent<UnAdsManager>();
    manager->_inter = g->AddComponent<Intersitial>();
    manager->_rewarded = g->AddComponent<RewardedAds>();
    manager->_banner = g->AddComponent<BannerAds>();
    // One interstitial every third death or level-complete screen.
    manager->countNeedAds = 3;
    auto* init = g->AddComponent<AdsInitializer>();
    init->_androidGameId = "ringfall-android";
    init->_iOSGameId = "ringfall-ios";
}

// ---- menu ---------------------------------------------------------------------------------------

void BuildCounters(UI& ui, GameObject* menu) {
    // One row of five pills along the top edge.
    const vec2 pill{196.0f, 84.0f};
    // The pills stand at x = -416, -208, 0, 208 and 416. At 196 wide they leave gaps of 12 and
    // span 1028 in all. BuildPlayOverlays repeats the first two positions as numbers, so moving
    // the row means changing them there too.
    const float y = 78.0f, step = 208.0f;
    GameObject* staminaPill = nullptr;
    engine::Text* stamina = Counter("spiritCount", menu, AtTop(-2.0f * step, y, pill), "stamina", &staminaPill);
    ui.spiritCount = stamina->gameObject();
    engine::Text* timer = Number("spiritRemainTime", menu, AtTop(-2.0f * step + 18.0f, y + 66.0f, {150.0f, 40.0f}),
                                 "", 30, kWhite);
    ui.spiritRemainTime = timer->gameObject();
    // Sits on the pill and is given both texts, since the timer is a child of the menu and not of
    // the pill.
    auto* tili = staminaPill->AddComponent<TiliUpdate>();
    tili->countText = stamina;
    tili->timeText = timer;
    ui.ReviveCount = Counter("ReviveCount", menu, AtTop(-step, y, pill), "revive_money")->gameObject();
    ui.coinCount = Counter("coinCount", menu, AtTop(0.0f, y, pill), "coin");
    ui.diamondCount = Counter("diamondCount", menu, AtTop(step, y, pill), "diamond");
    ui.crownCount = Counter("crownCount", menu, AtTop(2.0f * step, y, pill), "crown");
}

void BuildMenuButtons(UI& ui, GameObject* menu) {
    // The side column: settings, skins, hell mode, leaderboard.
    const vec2 size{150.0f, 150.0f};
    // The buttons stand at y = 330, 150, -30 and -210 from the middle of the right edge. Being 150
    // high in steps of 180, they leave 30 between them. Their centres are 110 from the edge, so 35
    // stays free at the side.
    auto at = [](int i) { return Place::At({1.0f, 0.5f}, {-110.0f, 330.0f - 180.0f * float(i)}, {150.0f, 150.0f}); };
    engine::Button* settings = IconButton("settingsButton", menu, at(0), "settings", "button_blue");
    settings->onClick.AddListener<UI>(&ui, [](UI& u) { u.OpenNewSettingBox(); });
    ui.soundButton = settings->gameObject();
    engine::Button* skins = IconButton("skinButton", menu, at(1), "skin_0", "button_orange");
    ShowWornSkin(skins);
    skins->onClick.AddListener<UI>(&ui, [](UI& u) { u.ShopClicked(); });
    ui.shopButton = skins->gameObject();
    engine::Button* hell = IconButton("hellButton", menu, at(2), "flame", "button_red");
    hell->onClick.AddListener<UI>(&ui, [](UI& u) { u.showHellModeBox(); });
    ui.storeButton = hell->gameObject();
    engine::Button* rank = IconButton("rankButton", menu, at(3), "leaderboard", "button_green");
    rank->onClick.AddListener<UI>(&ui, [](UI& u) { u.ShowGC(); });
    (void)size;

    // "Coming soon" for the controls whose screens are not there yet.
    engine::Image* soon = Panel("comingSoon", menu, AtCentre(0.0f, 60.0f, {560.0f, 130.0f}), "panel_dark");
    soon->color = Color(1.0f, 1.0f, 1.0f, 0.92f);
    // The panel stays active even when it cannot be seen, and it lies over the tap-to-start area.
    // With raycasts off here and on the group below, an invisible 560 by 130 patch does not
    // swallow the taps that start a run.
    soon->raycastTarget = false;
    Words("Text", soon->gameObject(), Place::Fill({24.0f, 10.0f}), "NOTOPEN", 56);
    // A group, so that one alpha curve fades the panel and its text together.
    auto* group = soon->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    auto idle = Clip("idle", engine::WrapMode::Loop);
    // Resting also needs a curve: this state holds alpha at 0, so the notice is hidden whenever
    // the animator is back in idle.
    idle->SetCurve("", "alpha", engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
    auto show = Clip("comingSoon", engine::WrapMode::Once);
    // Fades in within 0.15 seconds, stays readable until 1.3 and is gone at 1.7. It ends at 0, the
    // value idle holds, so the change of state does not show.
    show->SetCurve("", "alpha",
                   engine::AnimationCurve({{0.0f, 0.0f}, {0.15f, 1.0f}, {1.3f, 1.0f}, {1.7f, 0.0f}}));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("idle", idle);
    controller->AddState("comingSoon", show);
    // The 1.0 lets the whole clip run before the return to idle. An earlier exit would cut off the
    // fade-out.
    controller->AddTransition("comingSoon", "idle", 1.0f);
    auto* animator = soon->gameObject()->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    ui.skinsComingSoon = animator;

    // MM: the group of extra menu entries that the flow hides for good once a run or a box opens.
    GameObject* mm = ui::Object("MM", menu, Place::Fill());
    // Starts hidden and has no children at this point.
    mm->SetActive(false);
    ui.MM = mm;
}

void BuildStartPanel(UI& ui, GameObject* menu, engine::Animation* cameraClip) {
    GameObject* start = ui::Object("mainstart", menu, Place::Fill());
    auto* starter = start->AddComponent<startGameWithAnimation>();
    starter->anim = cameraClip;

    Shadowed(Words("title", start, AtTop(0.0f, 330.0f, {980.0f, 200.0f}), "GAME_TITLE", 170, kWhite));
    // Wide enough for a level of five figures in the longest language ("УРОВЕНЬ 10000"), which stays
    // clear of the pill's round ends.
    GameObject* levelPill = ui::Picture("levelPill", start, AtTop(0.0f, 490.0f, {560.0f, 100.0f}), Icon("panel_dark"), kPill)
                                ->gameObject();
    engine::Text* level = Number("levelText", levelPill, Place::Fill({30.0f, 0.0f}), "", 60, kGold);
    ui.levelText = level;

    // The whole screen below the counters starts the run; the side buttons lie over it.
    engine::Button* tap = ui::Btn("tapToStart", start, Place{{0, 0}, {1, 1}, {0.0f, -120.0f}, {0.0f, -480.0f}}, nullptr);
    tap->GetComponent<engine::Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    tap->onClick.AddListener<startGameWithAnimation>(starter, [](startGameWithAnimation& s) { s.StartAnimation(0); });

    GameObject* hint = ui::Object("tapHint", start, AtBottom(0.0f, 300.0f, {900.0f, 260.0f}));
    ui::Picture("back", hint, Place::At({0.5f, 0.0f}, {0.0f, 30.0f}, {760.0f, 120.0f}), Icon("panel_dark"), kPill);
    Words("Text", hint, Place::At({0.5f, 0.0f}, {0.0f, 40.0f}, {720.0f, 100.0f}), "TAP_TO_START", 68);
    ui::Picture("hand", hint, Place::At({0.5f, 1.0f}, {60.0f, -40.0f}, {150.0f, 150.0f}), Icon("hand"));
    auto pulse = Clip("pulse", engine::WrapMode::Loop);
    pulse->SetCurve("", "localScale.x", engine::AnimationCurve({{0.0f, 1.0f}, {0.6f, 1.08f}, {1.2f, 1.0f}}));
    pulse->SetCurve("", "localScale.y", engine::AnimationCurve({{0.0f, 1.0f}, {0.6f, 1.08f}, {1.2f, 1.0f}}));
    PlayerWith(hint, pulse, true);
}

GameObject* BuildMenu(UI& ui, GameObject* canvas, engine::Animation* cameraClip) {
    // The parameter ui does not get in the way of ui::Object, because a name before :: is looked
    // up only among namespaces, types and templates. The other builders rely on this too.
    GameObject* menu = ui::Object("mainScence", canvas, Place::Fill());
    // Carries the alpha that the menuFade clip drives. With it the whole menu fades as one,
    // without a curve for each picture and text.
    menu->AddComponent<engine::CanvasGroup>();
    menu->AddComponent<M_7dayShowCheck>();
    ui.mainScence = menu;
    // The start panel goes first because later siblings lie on top. Its tap area covers most of
    // the screen, and built last it would cover the side buttons and take their taps.
    BuildStartPanel(ui, menu, cameraClip);
    BuildCounters(ui, menu);
    BuildMenuButtons(ui, menu);

    // The menu fades while the camera moves down into the play view.
    auto fade = Clip("menuFade", engine::WrapMode::Once);
    // Ends at 0.54 of the camera's 0.9 seconds, so the menu is gone while the camera is still on
    // its way.
    fade->SetCurve("", "alpha", engine::AnimationCurve::Linear(0.0f, 1.0f, kOpeningSeconds * 0.6f, 0.0f));
    engine::Animation* fader = PlayerWith(menu, fade, false);
    // The callback below is stored in the camera's clip and may outlive the menu. It therefore
    // keeps a Ref and asks it at call time, where a raw pointer could dangle.
    engine::Ref<engine::Animation> faderRef(fader);
    // BuildCamera must have added the clip under kClip before this, as the state found here is
    // used without a check. The cast is needed because the state hands its clip out as const, and
    // adding an event changes it. At time 0 the fade begins together with the camera's move.
    if (auto* tap = const_cast<engine::AnimationClip*>(cameraClip->GetState(startGameWithAnimation::kClip)->clip().get()))
        tap->AddEvent(0.0f, "FadeMenu", [faderRef](GameObject&, const engine::AnimationEvent&) {
            if (engine::Animation* a = faderRef.get()) a->Play("menuFade");
        });
    return menu;
}

// ---- play screen --------------------------------------------------------------------------------

void BuildInfoBox(UI& ui, GameObject* play) {
    GameObject* info = ui::Object("InfoBox", play, AtTop(0.0f, 200.0f, {1000.0f, 160.0f}));
    // Hidden from the start because the box belongs to a run. Whatever is a child of it, such as
    // bestUI, is hidden with it.
    info->SetActive(false);
    ui.InfoBox = info;
    // The level's progress between the current and the next level number.
    engine::Image* bg = ui::Picture("progressBar", info, AtCentre(0.0f, 0.0f, {600.0f, 48.0f}), Icon("progress_bg"));
    engine::Image* fill = ui::Picture("progression", bg->gameObject(), Place::Fill({6.0f, 6.0f}), Icon("progress_fill"));
    // A filled image is cut off at the fill amount. Progress can then be set as one number from 0
    // to 1, with no resizing of the bar and no squashed ends.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    // Kept for the ball's controller, which gets it in WireScreens.
    g_built.progression = fill;
    // Runs twice, with side -1 for the left disc and 1 for the right. The bar reaches 300 from the
    // centre and a disc of radius 65 at 380 begins at 315, so 15 is left between them.
    for (int side = -1; side <= 1; side += 2) {
        const char* name = side < 0 ? "levelFrom" : "levelTo";
        engine::Image* disc = ui::Picture(std::string(name) + "Disc", info, AtCentre(380.0f * float(side), 0.0f, {130.0f, 130.0f}),
                                          Icon("ring"), side < 0 ? Color(1.0f, 0.62f, 0.2f, 1.0f) : Color(0.35f, 0.85f, 0.45f, 1.0f));
        // The numbers are those of the moment of building: at level 7 the discs read 7 and 8.
        Outlined(Number(name, disc->gameObject(), Place::Fill({14.0f, 0.0f}),
                        std::to_string(UI::LevelNumber() + (side < 0 ? 0 : 1)), 56));
    }
    Outlined(Number("scoreText", info, AtCentre(0.0f, -160.0f, {600.0f, 150.0f}), "0", 140));
    engine::Text* now = Number("scoreNowText", info, AtCentre(0.0f, -240.0f, {200.0f, 50.0f}), "3", 30);
    now->gameObject()->SetActive(false);

    // A box of its own beside InfoBox, not inside it, since a hell stage hides the level's
    // information but still needs these counts.
    GameObject* hell = ui::Object("HelInfoBox", play, AtTop(0.0f, 480.0f, {800.0f, 120.0f}));
    hell->SetActive(false);
    ui.HelInfoBox = hell;
    ui.HELLCURRENTTEXT = Outlined(Number("HELLCURRENTTEXT", hell, AtCentre(0.0f, 20.0f, {400.0f, 70.0f}), "0", 60, kGold));
    ui.HELLREMAINTEXT = Outlined(Number("HELLREMAINTEXT", hell, AtCentre(0.0f, -40.0f, {600.0f, 50.0f}), "", 36));
}

void BuildPlayOverlays(UI& ui, GameObject* play) {
    // The best score at the start of a run; the first pass hides it. It belongs to the run's
    // information, so the menu does not show it.
    GameObject* info = ui.InfoBox.get();
    // Hangs under InfoBox, so BuildInfoBox has to run before this function.
    GameObject* best = ui::Object("bestUI", info, AtCentre(0.0f, -290.0f, {640.0f, 90.0f}));
    engine::Image* badge = ui::Picture("badge", best, Place::Fill(), Icon("panel_dark"), kPill);
    ui::Picture("Icon", badge->gameObject(), Place::At({0.0f, 0.5f}, {50.0f, 0.0f}, {80.0f, 80.0f}), Icon("trophy"));
    Number("best", best, Place{{0, 0}, {1, 1}, {40.0f, 0.0f}, {-120.0f, 0.0f}}, "", 44);

    // The caption of the level or the hell stage: the play action shows it, the first pass or a
    // death hides it. It stands on the play layer, since a hell stage hides the level's information.
    engine::Text* stage = Outlined(Number("stageText", play, AtCentre(0.0f, -200.0f, {900.0f, 120.0f}), "", 84, kWhite));
    ui.stageText = stage->gameObject();
    ui.stageText->SetActive(false);

    // Rising "+points" texts above the ball.
    GameObject* scores = ui::Object("AddScore", play, AtCentre(170.0f, 160.0f, {400.0f, 120.0f}));
    auto* spawner = scores->AddComponent<NewAddCoreText>();
    // Only a pattern for copies. It is finished completely, with its clip and its hiding
    // component, before it is switched off and handed to the spawner, so a copy needs no further
    // setup.
    engine::Text* tmpl = Outlined(Number("AddScoreTemplate", scores, Place::Fill(), "+0", 88, kWhite));
    auto rise = Clip("AddScore", engine::WrapMode::Once);
    // The spawner moves the copies; the clip pops each one in and fades it out.
    for (const char* axis : {"localScale.x", "localScale.y"})
        rise->SetCurve("", axis, engine::AnimationCurve({{0.0f, 0.4f}, {0.1f, 1.15f}, {0.2f, 1.0f}, {0.8f, 1.0f}}));
    // Full strength until 0.45 seconds and gone at 0.8, the time at which the scale curves end as
    // well.
    rise->SetCurve("", "color.a", engine::AnimationCurve({{0.0f, 1.0f}, {0.45f, 1.0f}, {0.8f, 0.0f}}));
    // Plays by itself, so that a copy made from the hidden template animates once it is switched
    // on.
    engine::Animation* riseAnim = PlayerWith(tmpl->gameObject(), rise, true);
    auto* hide = tmpl->gameObject()->AddComponent<HideOnAnimationEnd>();
    hide->anim = riseAnim;
    // Has to match the clip's name, which is how the component knows the animation it waits for.
    hide->strName = "AddScore";
    tmpl->gameObject()->SetActive(false);
    spawner->_template = tmpl->gameObject();

    // Pumpkin prizes pop up in the middle.
    GameObject* rewards = ui::Object("AddReward", play, AtCentre(0.0f, 260.0f, {170.0f, 170.0f}));
    auto* nangua = rewards->AddComponent<NewAddNanGuaReward>();
    for (const char* name : {"boost", "flash", "stamina", "revive_money", "frank", "fireworks", "vampire"})
        nangua->m_SpriteList.push_back(Icon(name));
    engine::Image* icon = ui::Picture("AddRewardTemplate", rewards, Place::Fill(), Icon("fireworks"));
    auto pop = Clip("AddReward", engine::WrapMode::Once);
    // Grows from 0.3 past full size to 1.25 at 0.18 seconds and settles at 1 by 0.32. It then
    // holds to 1.1 seconds, so that the fade between 0.8 and 1.1 happens at a steady size. The y
    // curve repeats the keys to keep the picture's shape.
    pop->SetCurve("", "localScale.x", engine::AnimationCurve({{0.0f, 0.3f}, {0.18f, 1.25f}, {0.32f, 1.0f}, {1.1f, 1.0f}}));
    pop->SetCurve("", "localScale.y", engine::AnimationCurve({{0.0f, 0.3f}, {0.18f, 1.25f}, {0.32f, 1.0f}, {1.1f, 1.0f}}));
    pop->SetCurve("", "color.a", engine::AnimationCurve({{0.0f, 1.0f}, {0.8f, 1.0f}, {1.1f, 0.0f}}));
    engine::Animation* popAnim = PlayerWith(icon->gameObject(), pop, true);
    auto* hideIcon = icon->gameObject()->AddComponent<HideOnAnimationEnd>();
    hideIcon->anim = popAnim;
    hideIcon->strName = "AddReward";
    icon->gameObject()->SetActive(false);
    nangua->_template = icon->gameObject();

    // Where the flying icons land during a run: the corner where the menu shows the stamina and revive
    // counters.
    for (auto [tag, x] : {std::pair{"spriteTargetPos", -416.0f}, std::pair{"reveiveTargetPos", -208.0f}}) {
        // The 56 leads from a pill's centre to its icon: half the pill's width less half its
        // height, 98 - 42. For the stamina pill that gives -416 - 56 = -472, the very spot of the
        // icon on the menu.
        GameObject* anchor = ui::Object(tag, play, AtTop(x - 56.0f, 78.0f, {80.0f, 80.0f}));
        // The tag is the handle for finding the anchor. It is set apart from the name, although
        // both hold the same string here.
        anchor->tag = tag;
    }

    // The icon that flies to its counter.
    engine::Image* flyer = ui::Picture("PicMoveTemplate", play, AtCentre(0.0f, 200.0f, {110.0f, 110.0f}), Icon("stamina"));
    // One template serves three kinds of prize: it holds the pictures for revive money, stamina
    // and tickets, and the stamina picture it is built with is only its first look.
    auto* move = flyer->gameObject()->AddComponent<PicMoveByCruve>();
    move->revive = Icon("revive_money");
    move->sprite = Icon("stamina");
    move->ticket = Icon("hell_ticket");
    flyer->gameObject()->SetActive(false);

    // The skin hint after a skin piece.
    GameObject* tip = ui::Object("skinTip", play, AtCentre(0.0f, -520.0f, {820.0f, 150.0f}));
    ui::Picture("back", tip, Place::Fill(), Icon("panel_dark"), kPill);
    ui.skinIcon = ui::Picture("skinIcon", tip, Place::At({0.0f, 0.5f}, {80.0f, 0.0f}, {120.0f, 120.0f}), Icon("skin_0"));
    // On the 820 wide tip the text is 640 wide and moved right by 70, so it begins 160 from the
    // left edge. The icon ends at 140.
    ui.skinText = Number("skinText", tip, Place{{0, 0}, {1, 1}, {70.0f, 0.0f}, {-180.0f, 0.0f}}, "", 40);
    ui.skinText->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    tip->SetActive(false);
    ui.skinTip = tip;
}

// ---- death screen -------------------------------------------------------------------------------

void BuildDeathScreen(UI& ui, GameObject* play) {
    GameObject* menu = ui::Object("restartMenu", play, Place::Fill());
    Shade(menu);
    g_built.restartMenu = menu;

    // Stamina and the time to the next point: a restart costs one, and a player at zero is put back
    // to the start as soon as one comes, which needs the timer to run on this screen.
    GameObject* staminaPill = nullptr;
    engine::Text* stamina = Counter("staminaCount", menu, Place::At({0.0f, 1.0f}, {134.0f, -78.0f}, {196.0f, 84.0f}),
                                    "stamina", &staminaPill);
    auto* tili = staminaPill->AddComponent<TiliUpdate>();
    tili->countText = stamina;
    tili->timeText = Number("staminaTime", menu, Place::At({0.0f, 1.0f}, {152.0f, -144.0f}, {150.0f, 40.0f}), "", 30);

    engine::Text* record = Number("newRecord", menu, AtCentre(0.0f, 700.0f, {900.0f, 200.0f}), "", 78, kGold);
    record->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    record->gameObject()->SetActive(false);
    Words("scoreLabel", menu, AtCentre(0.0f, 510.0f, {700.0f, 70.0f}), "SCORE", 52, Color(1, 1, 1, 0.8f));
    Shadowed(Number("nowScore", menu, AtCentre(0.0f, 380.0f, {800.0f, 170.0f}), "0", 170));
    GameObject* bestRow = ui::Object("bestRow", menu, AtCentre(0.0f, 240.0f, {600.0f, 80.0f}));
    Words("bestLabel", bestRow, Place::At({0.5f, 0.5f}, {-110.0f, 0.0f}, {260.0f, 70.0f}), "BEST_SCORE", 48, kGold);
    Number("bestScore", bestRow, Place::At({0.5f, 0.5f}, {110.0f, 0.0f}, {260.0f, 70.0f}), "0", 52, kGold);

    // Revive for revive coins, at the price shown. The three offers are wide enough for the longest
    // words (WIEDERBELEBEN, ВОЗРОДИТЬСЯ) to keep nearly one size beside the price.
    const vec2 offer{780.0f, 160.0f};
    engine::Button* coins = CaptionButton("reviveBTN", menu, AtCentre(0.0f, 30.0f, offer), "button_orange",
                                          "REVIVE", 60, "revive_money");
    Number("reviveCountText", coins->gameObject(), Place::At({1.0f, 0.5f}, {-80.0f, 4.0f}, {120.0f, 80.0f}), "x1", 48);
    // The caption keeps clear of the price at the button's right end.
    if (auto* caption = engine::RectTransform::Of(coins->gameObject()->FindChild("Text"))) {
        caption->sizeDelta.x -= 130.0f;
        caption->anchoredPosition.x -= 65.0f;
    }
    ui.reviveCountText = coins->gameObject()->FindChild("reviveCountText");
    coins->onClick.AddListener<UI>(&ui, [](UI& u) { u.ReviveWithShownPrice(); });
    g_built.reviveBTN = coins;

    // Revive and restart for a video: both wait until a video has loaded.
    engine::Button* video = CaptionButton("btnRevive", menu, AtCentre(0.0f, -160.0f, offer), "button_green",
                                          "REVIVE", 60, "ad");
    video->interactable = false;
    video->onClick.AddListener<UI>(&ui, [](UI& u) { u.Revive(false); });
    video->onRefused.AddListener<UI>(&ui, [](UI& u) { u.VideoNotReady(); });
    ui.btnRevive = video;
    g_built.btnRevive = video;
    engine::Button* restartAd = CaptionButton("restartADBTN", menu, AtCentre(0.0f, -350.0f, offer),
                                              "button_blue", "FREE_RESTART", 60, "ad");
    restartAd->interactable = false;
    restartAd->onClick.AddListener<UI>(&ui, [](UI& u) { u.RestartWithAd(); });
    restartAd->onRefused.AddListener<UI>(&ui, [](UI& u) { u.VideoNotReady(); });
    g_built.restartADBTN = restartAd;

    // The plain restart, shown a second after the death screen.
    engine::Button* restart = CaptionButton("restartBTN", menu, AtCentre(0.0f, -580.0f, {520.0f, 140.0f}),
                                            "button_grey", "RESTART", 54, "restart");
    restart->gameObject()->SetActive(false);
    g_built.restartBTN = restart;

    menu->AddComponent<EndScreenForAds>();
    // The banner sits under the plain restart, the lowest control.
    menu->AddComponent<BannerOnScreen>();
    menu->SetActive(false);
}

// ---- level-complete screen ----------------------------------------------------------------------

void BuildLevelComplete(GameObject* play) {
    GameObject* menu = ui::Object("finishMenu", play, Place::Fill());
    Shade(menu);
    g_built.finishMenu = menu;
    ui::Picture("glow", menu, AtCentre(0.0f, 640.0f, {900.0f, 500.0f}), Icon("glow"), Color(1.0f, 0.85f, 0.4f, 0.55f));
    // One line, shrunk when long: a second line ran into the stars ("THIS STAGE PASSED", Russian).
    Number("finishLevelText", menu, AtCentre(0.0f, 640.0f, {980.0f, 140.0f}), "", 96, kWhite);
    // The stars pop in one by one once the screen is up; the line under them says what they are for.
    GameObject* starRow = ui::Object("finishStars", menu, AtCentre(0.0f, 430.0f, {560.0f, 180.0f}));
    auto* stars = starRow->AddComponent<FinishStars>();
    stars->full = Icon("star");
    stars->empty = Icon("star_empty");
    for (int i = -1; i <= 1; ++i)
        stars->stars.push_back(ui::Picture("star" + std::to_string(i + 2), starRow,
                                           AtCentre(170.0f * float(i), i == 0 ? 15.0f : -15.0f, {150.0f, 150.0f}), Icon("star")));
    stars->caption = Number("finishStarsText", menu, AtCentre(0.0f, 305.0f, {800.0f, 60.0f}), "", 44, kGold);
    stars->chime = starRow->AddComponent<engine::AudioSource>(engine::AudioClip::Load("gold"));
    Number("finishTimeText", menu, AtCentre(0.0f, 235.0f, {800.0f, 64.0f}), "", 48, Color(1, 1, 1, 0.85f));

    GameObject* spirit = ui::Object("finishSpirit", menu, AtCentre(-70.0f, 115.0f, {120.0f, 120.0f}));
    ui::Picture("Icon", spirit, Place::Fill(), Icon("stamina"));
    Number("finishSpiritText", menu, AtCentre(60.0f, 115.0f, {200.0f, 100.0f}), "+0", 72, kGold, TextAnchor::MiddleLeft);

    engine::Image* skin = ui::Picture("finishSkinIcon", menu, AtCentre(0.0f, -90.0f, {220.0f, 220.0f}), Icon("skin_1"));
    skin->preserveAspect = true;
    engine::Text* skinText =
        Number("finishSkinText", menu, AtCentre(0.0f, -250.0f, {900.0f, 70.0f}), "", 46, Color(1, 1, 1, 0.9f));
    skinText->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    engine::Image* bar = ui::Picture("finishSkinBar", menu, AtCentre(0.0f, -330.0f, {620.0f, 48.0f}), Icon("progress_bg"));
    engine::Image* fill = ui::Picture("finishSkinBarProcess", bar->gameObject(), Place::Fill({6.0f, 6.0f}),
                                      Icon("progress_fill"), kGold);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    g_built.finishSkinBarProcess = fill;

    engine::Button* next = CaptionButton("continueBTN", menu, AtCentre(0.0f, -560.0f, {680.0f, 170.0f}), "button_green",
                                         "CONTINUE", 64, "play");
    g_built.continueBTN = next;
    menu->AddComponent<EndScreenForAds>();
    menu->AddComponent<BannerOnScreen>();
    menu->SetActive(false);
}

// ---- overlay boxes ------------------------------------------------------------------------------

GameObject* DialogBox(const std::string& name, GameObject* canvas, vec2 size, const std::string& titleKey,
                      engine::Image** panelOut = nullptr) {
    // The root covers the whole canvas and carries the shade, while the content goes on the panel.
    // Showing or hiding the root therefore handles both. The box comes back inactive, and callers
    // go on adding children to the panel they get through panelOut.
    GameObject* box = ui::Object(name, canvas, Place::Fill());
    Shade(box);
    engine::Image* panel = Panel("panel", box, AtCentre(0.0f, 0.0f, size));
    // An empty key makes no title object at all. Otherwise the title is 300 narrower than the
    // panel, 150 on each side, which keeps it clear of a close button that takes up the last 120
    // on the right.
    if (!titleKey.empty())
        Words("title", panel->gameObject(), Place::At({0.5f, 1.0f}, {0.0f, -80.0f}, {size.x - 300.0f, 90.0f}), titleKey,
              64, kInk);
    if (panelOut) *panelOut = panel;
    box->SetActive(false);
    return box;
}

void BuildSettingBox(UI& ui, GameObject* canvas) {
    // A deployment without a privacy page shows no button that cannot work, and the box is as high
    // as its two switches need.
    const bool privacyPage = !openurl::PrivacyUrl().empty();
    // Rows are placed from the panel's centre, so a lower box would bring its top edge closer to
    // them. Taking off half the lost height cancels that: the sound row is 430 - 170 = 260 below
    // the top in the high box, and 320 - 60 = 260 in the low one.
    const float height = privacyPage ? 860.0f : 640.0f, lower = (860.0f - height) * 0.5f;
    engine::Image* panel = nullptr;
    GameObject* box = DialogBox("settingBox", canvas, {860.0f, height}, "SETTINGS", &panel);
    ui.settingBox = box;
    GameObject* p = panel->gameObject();
    engine::Button* close = IconButton("close", p, Place::At({1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f}), "close");
    close->onClick.AddListener<UI>(&ui, [](UI& u) { u.CloseNewSettingBox(); });

    struct Row {
        const char* name;
        const char* key;
        const char* on;
        const char* off;
        float y;
    };
    for (const Row& r : {Row{"sound", "SOUND", "sound_on", "sound_off", 170.0f - lower},
                         Row{"vibration", "VIBRATION", "vibration_on", "vibration_off", -30.0f - lower}}) {
        Words(std::string(r.name) + "Label", p, AtCentre(-150.0f, r.y, {420.0f, 80.0f}), r.key, 56, kInk);
        engine::Button* toggle = IconButton(std::string(r.name) + "Toggle", p, AtCentre(230.0f, r.y, {170.0f, 170.0f}),
                                            r.on, "button_blue");
        // The off picture is laid over the button's on picture. Switching this one object is then
        // enough to show the state, and the button's own icon never changes.
        engine::Image* mark = ui::Picture(std::string(r.name) + "off", toggle->gameObject(),
                                          Place::At({0.5f, 0.5f}, {0.0f, 3.0f}, {105.0f, 105.0f}), Icon(r.off));
        mark->gameObject()->SetActive(false);
        // Compared as a std::string because r.name is a char pointer, and == on two of those would
        // compare addresses instead of letters.
        if (std::string(r.name) == "sound") {
            ui.soundoff = mark->gameObject();
            mark->gameObject()->name = "soundoff";
            toggle->onClick.AddListener<UI>(&ui, [](UI& u) { u.SoundsClicked(); });
        } else {
            ui.vibrateoff = mark->gameObject();
            // The row's name would make this "vibrationoff", so it is renamed to match the UI
            // field that holds it.
            mark->gameObject()->name = "vibrateoff";
            toggle->onClick.AddListener<UI>(&ui, [](UI& u) { u.VibrateClicked(); });
        }
    }
    engine::Button* privacy = CaptionButton("privacy", p, AtCentre(0.0f, -260.0f, {560.0f, 130.0f}), "button_grey",
                                            "PRIVACY", 46);
    auto* opener = privacy->gameObject()->AddComponent<openurl>();
    privacy->onClick.AddListener<openurl>(opener, [](openurl& o) { o.openprivacy(); });
    // The button is made in either case and only switched off without a page. In the low box it
    // would reach past the bottom edge, as it ends at -325 and the panel at -320.
    privacy->gameObject()->SetActive(privacyPage);
}

// The revive guide over the death screen: how far down the run got, and a revive for a video.
void BuildReviveGuide(UI& ui, GameObject* deathMenu) {
    engine::Image* panel = nullptr;
    GameObject* box = DialogBox("reviveGuide", deathMenu, {880.0f, 960.0f}, "REVIVE_GUIDE_TITLE", &panel);
    auto* guide = box->AddComponent<ReviveGuide>();
    ui.reviveGuide = guide;
    GameObject* p = panel->gameObject();
    auto* labels = p->AddComponent<FirstReviveInit>();
    guide->labels = labels;
    labels->m_per = Shadowed(Number("per", p, AtCentre(0.0f, 200.0f, {600.0f, 200.0f}), "", 150, kGold));
    Words("text", p, AtCentre(0.0f, -20.0f, {760.0f, 170.0f}), "REVIVE_GUIDE_TEXT", 46, kInk);
    // The button stands in the box itself, which its guidRevive hides as it revives.
    engine::Button* revive =
        CaptionButton("guideRevive", box, AtCentre(0.0f, -290.0f, {700.0f, 150.0f}), "button_green", "REVIVE", 60, "ad");
    revive->gameObject()->AddComponent<AdRewardButton>();
    auto* use = revive->gameObject()->AddComponent<guidRevive>();
    revive->onClick.AddListener<guidRevive>(use, [](guidRevive& g) { g.OnClick(); });
    revive->onRefused.AddListener<UI>(&ui, [](UI& u) { u.VideoNotReady(); });
    engine::Ref<GameObject> boxRef(box);
    engine::Button* close = IconButton("close", p, Place::At({1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f}), "close");
    close->onClick.AddListener([boxRef] {
        if (GameObject* b = boxRef.get()) b->SetActive(false);
    });
}

// The best scores kept on this device, from the leaderboard button of the menu.
void BuildLeaderboardBox(UI& ui, GameObject* canvas) {
    engine::Image* panel = nullptr;
    GameObject* box = DialogBox("leaderboardBox", canvas, {920.0f, 1300.0f}, "LEADERBOARD", &panel);
    auto* board = box->AddComponent<LeaderboardBox>();
    ui.leaderboard = board;
    GameObject* p = panel->gameObject();
    engine::Button* close = IconButton("close", p, Place::At({1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f}), "close");
    close->onClick.AddListener<LeaderboardBox>(board, [](LeaderboardBox& b) { b.Close(); });
    const float rowH = 98.0f, top = 470.0f;
    for (size_t i = 0; i < LocalScores::kKept; ++i) {
        GameObject* row = ui::Object("row" + std::to_string(i + 1), p, AtCentre(0.0f, top - rowH * float(i), {800.0f, rowH - 12.0f}));
        ui::Picture("back", row, Place::Fill(), Icon("panel_dark"), i == 0 ? Color(1.0f, 0.78f, 0.25f, 0.35f) : Color(0.2f, 0.24f, 0.4f, 0.12f));
        LeaderboardBox::Row r;
        r.root = row;
        r.rank = Number("rank", row, Place::At({0.0f, 0.5f}, {60.0f, 0.0f}, {90.0f, 70.0f}), "", 46, kInk);
        // The score and the level share the row's width beside the rank: ten figures of score and
        // a level of five in the longest language ("УРОВЕНЬ 10000") each keep one line.
        r.score = Number("score", row, Place::At({0.0f, 0.5f}, {275.0f, 0.0f}, {310.0f, 70.0f}), "", 50, kInk,
                         TextAnchor::MiddleLeft);
        r.level = Fitted("level", row, Place::At({1.0f, 0.5f}, {-200.0f, 10.0f}, {330.0f, 44.0f}), "", 34, kSoftInk);
        r.day = Number("day", row, Place::At({1.0f, 0.5f}, {-200.0f, -24.0f}, {330.0f, 32.0f}), "", 26, kSoftInk);
        row->SetActive(false);
        board->rows.push_back(r);
    }
    engine::Text* empty = Words("empty", p, AtCentre(0.0f, 0.0f, {760.0f, 200.0f}), "NO_SCORES", 48, kSoftInk);
    empty->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    board->empty = empty->gameObject();
}

void BuildHellModeBox(UI& ui, GameObject* canvas) {
    engine::Image* panel = nullptr;
    GameObject* box = DialogBox("hellModeBox", canvas, {940.0f, 1420.0f}, "HELL_MODE", &panel);
    ui.hellModeBox = box;
    GameObject* p = panel->gameObject();
    engine::Button* close = IconButton("close", p, Place::At({1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f}), "close");
    close->onClick.AddListener<UI>(&ui, [](UI& u) { u.closeHellModeBox(); });
    ui::Picture("ticketIcon", p, Place::At({0.5f, 1.0f}, {-70.0f, -200.0f}, {110.0f, 110.0f}), Icon("hell_ticket"))
        ->gameObject()
        ->tag = "ticketTargerpos";
    // The count is only a first text; UI holds the label to set the real number of tickets.
    ui.hellTickets = Number("hellTickets", p, Place::At({0.5f, 1.0f}, {60.0f, -200.0f}, {160.0f, 90.0f}), "x3", 64,
                            kInk, TextAnchor::MiddleLeft);
    // The stage list: its cells are the hell-stage screen's.
    GameObject* stages = ui::Object("HellStage", p, Place{{0, 0}, {1, 1}, {0.0f, 40.0f}, {-80.0f, -560.0f}});
    // Fixed to the top edge with its pivot there and no height of its own, so the cells run
    // downwards from the top. It is left empty here, since WireMeta fills in the stage list.
    GameObject* list = ui::Object("itemList", stages, Place{{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f}});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 16.0f;
    // The layout sets the cells' widths and, with the line below, stretches them over the whole
    // list. A cell's own width therefore does not count.
    layout->childControlWidth = true;
    layout->childForceExpandWidth = true;
    engine::Button* ads = CaptionButton("getTickets", p, Place::At({0.5f, 0.0f}, {0.0f, 130.0f}, {620.0f, 140.0f}),
                                        "button_green", "GET_TICKETS", 52, "ad");
    ads->onClick.AddListener<UI>(&ui, [](UI& u) {
        // The request comes first, so what the player is waiting for is settled before the waiting
        // box opens.
        u.seeADGetTickets();
        u.OpenADBox();
    });
}

void BuildAdBox(UI& ui, GameObject* canvas) {
    engine::Image* panel = nullptr;
    GameObject* box = DialogBox("ADBox", canvas, {800.0f, 620.0f}, "", &panel);
    ui.ADBox = box;
    GameObject* p = panel->gameObject();
    GameObject* waiting = ui::Object("revive2", p, Place::Fill());
    engine::Image* circle = ui::Picture("CIRCLE", waiting, AtCentre(0.0f, 90.0f, {200.0f, 200.0f}), Icon("ring"),
                                        Color(0.3f, 0.7f, 1.0f, 1.0f));
    circle->type = engine::Image::Type::Filled;
    circle->fillMethod = engine::Image::FillMethod::Radial360;
    circle->fillOrigin = engine::Image::RadialTop;
    // The ring keeps turning while the box waits.
    auto spin = Clip("waiting", engine::WrapMode::Loop);
    // Nothing is rotated: the filled part grows from 0.1 to 0.9 of the circle and shrinks back
    // within 1.2 seconds. Equal values at both ends keep the loop free of a jump.
    spin->SetCurve("", "fillAmount", engine::AnimationCurve({{0.0f, 0.1f}, {0.6f, 0.9f}, {1.2f, 0.1f}}));
    PlayerWith(circle->gameObject(), spin, true);
    engine::Text* text = Words("ADLOAD", waiting, AtCentre(0.0f, -110.0f, {700.0f, 120.0f}), "LOADING_ADS", 48, kInk);
    (void)text;
    engine::Button* close = IconButton("close", p, Place::At({1.0f, 1.0f}, {-60.0f, -60.0f}, {96.0f, 96.0f}), "close");
    close->onClick.AddListener<UI>(&ui, [](UI& u) { u.CloseNOADBox(); });
}

void BuildMessageBox(UI& ui, GameObject* canvas) {
    GameObject* box = ui::Object("messagebox", canvas, Place::Fill());
    Shade(box);
    ui.messagebox = box;
    // A tap beside a plain message closes it (a yes/no question needs an answer).
    engine::Button* outside = ui::Btn("messageBG", box, Place::Fill(), nullptr);
    outside->GetComponent<engine::Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    outside->onClick.AddListener<UI>(&ui, [](UI& u) { u.CloseMessageBox(1); });
    ui.messageBG = outside->gameObject();

    engine::Image* panel = Panel("panel", box, AtCentre(0.0f, 0.0f, {880.0f, 760.0f}));
    GameObject* p = panel->gameObject();
    engine::Text* title = Number("messageTitle", p, Place::At({0.5f, 1.0f}, {0.0f, -80.0f}, {760.0f, 90.0f}), "", 60, kInk);
    title->gameObject()->SetActive(false);
    ui.messageTitle = title->gameObject();
    engine::Image* icon = ui::Picture("messageICON", p, Place::At({0.5f, 1.0f}, {0.0f, -210.0f}, {190.0f, 190.0f}), nullptr);
    icon->preserveAspect = true;
    icon->gameObject()->SetActive(false);
    ui.messageICON = icon->gameObject();
    engine::Text* text = ui::Label("messageText", p, AtCentre(0.0f, -20.0f, {760.0f, 300.0f}), "", 52, kInk);
    text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 52;
    text->resizeTextMinSize = 28;
    ui.messageText = text->gameObject();

    engine::Button* yes = CaptionButton("messageYes", p, Place::At({0.5f, 0.0f}, {-190.0f, 110.0f}, {340.0f, 140.0f}),
                                        "button_green", "Yes", 56);
    ui.messageYes = yes->gameObject();
    engine::Button* no = CaptionButton("messageNo", p, Place::At({0.5f, 0.0f}, {190.0f, 110.0f}, {340.0f, 140.0f}),
                                       "button_red", "No", 56);
    ui.messageNo = no->gameObject();
    engine::Button* ok = CaptionButton("messageClose", p, Place::At({0.5f, 0.0f}, {0.0f, 110.0f}, {440.0f, 140.0f}),
                                       "button_blue", "OK", 56);
    ok->onClick.AddListener<UI>(&ui, [](UI& u) { u.CloseMessageBox(0); });
    ok->closesBox = true;  // a plain message's OK is its close button; a question has none
    ui.messageClose = ok->gameObject();
    box->SetActive(false);
}

// ---- the ad on the screen and the banner --------------------------------------------------------

// A canvas of its own above every other, so that an ad covers whatever box is open.
void BuildAdScreen() {
    GameObject* root = GameObject::Create("AdCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {kCanvasWidth, kCanvasHeight};
    // Scaled as the screens' canvas is, so that the banner stays under the controls of a wide window.
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    canvas->sortingOrder = 100;
    auto* screen = root->AddComponent<AdScreen>();

    GameObject* card = ui::Object("adCard", root, Place::Fill());
    Shade(card, Color(0.03f, 0.04f, 0.10f, 0.96f));
    screen->card = card;
    engine::Image* tag = ui::Picture("header", card, Place::At({0.0f, 1.0f}, {230.0f, -90.0f}, {380.0f, 76.0f}),
                                     Icon("panel_dark"), Color(1.0f, 1.0f, 1.0f, 0.35f));
    screen->header = Number("Text", tag->gameObject(), Place::Fill({12.0f, 4.0f}), "", 40, kGold);
    screen->countdown = Number("countdown", card, Place::At({1.0f, 1.0f}, {-250.0f, -90.0f}, {420.0f, 80.0f}), "",
                               44, kWhite, TextAnchor::MiddleRight);

    // The card itself: tapping it is a click on the ad.
    engine::Button* face = ui::Btn("face", card, AtCentre(0.0f, 120.0f, {900.0f, 1180.0f}), Icon("panel"));
    face->onClick.AddListener<AdScreen>(screen, [](AdScreen& s) { s.Tap(); });
    GameObject* f = face->gameObject();
    ui::Picture("glow", f, AtTop(0.0f, 380.0f, {640.0f, 640.0f}), Icon("glow"), Color(1.0f, 0.8f, 0.4f, 0.8f));
    engine::Image* picture = ui::Picture("picture", f, AtTop(0.0f, 380.0f, {400.0f, 400.0f}), Icon("gift"));
    picture->preserveAspect = true;
    screen->picture = picture;
    screen->title = Words("title", f, AtCentre(0.0f, -160.0f, {800.0f, 130.0f}), "", 66, kInk);
    screen->line = Words("line", f, AtCentre(0.0f, -360.0f, {780.0f, 240.0f}), "", 46, kInk, TextAnchor::MiddleCenter, false);

    engine::Button* close = CaptionButton("adClose", card, AtBottom(0.0f, 170.0f, {620.0f, 150.0f}), "button_grey",
                                          "", 54, "close");
    close->onClick.AddListener<AdScreen>(screen, [](AdScreen& s) { s.Close(); });
    screen->close = close;
    screen->closeCaption = close->gameObject()->FindChild("Text")->GetComponent<engine::Text>();
    screen->creatives = {{"HOUSE_SKIN_TITLE", "HOUSE_SKIN_TEXT", Icon(SkinPicture(2))},  // the planet, ring and all
                         {"HOUSE_HELL_TITLE", "HOUSE_HELL_TEXT", Icon("flame")},
                         {"HOUSE_GIFT_TITLE", "HOUSE_GIFT_TEXT", Icon("gift")}};
    card->SetActive(false);

    // The banner: a strip across the screen's width at the service's anchor.
    GameObject* banner = ui::Object("banner", root, Place{{0, 0}, {1, 0}, {0, 0}, {0.0f, 150.0f}, {0.5f, 0.0f}});
    Shade(banner, Color(0.10f, 0.12f, 0.26f, 0.95f));
    ui::Picture("icon", banner, Place::At({0.0f, 0.5f}, {100.0f, 0.0f}, {110.0f, 110.0f}), Icon("shop_bag"));
    Words("Text", banner, Place{{0, 0}, {1, 1}, {60.0f, 0.0f}, {-240.0f, -20.0f}}, "HOUSE_BANNER", 42);
    screen->banner = banner;
    banner->SetActive(false);
}

// ---- the debug screen option --------------------------------------------------------------------

// Opens the screen named on the command line a few frames in, with sample values.
class DebugScreen : public engine::Component {
    ENGINE_COMPONENT(DebugScreen)
    std::string screen;
    // Raised at the start of each Update, so the first one sees 1. The steps compare for equality
    // and therefore happen once each.
    int frames = 0;
    void Update() override;
};

void DebugScreen::Update() {
    ++frames;
    UI* ui = UI::Instance();
    mc* ball = mc::Instance();
    if (!ui) return;
    // The run screens come through the real flow: the play action, then a death or a win. A hell
    // stage starts as the stage list starts it, with a ticket and the camera's opening, and ends a
    // second later than a level does.
    const bool guide = screen == "reviveguide";  // the death screen with the revive guide over it
    const bool run = screen == "play" || screen == "death" || screen == "complete" || guide;
    const bool hell = screen == "hellplay" || screen == "helldeath" || screen == "hellcomplete";
    if (frames == 3 && (run || hell)) game::Base::currentSpirit = std::max(game::Base::currentSpirit, 1);
    if (frames == 3 && run) ui->GamePlay();
    if (frames == 3 && hell) {
        Base::currentLevel = std::max(Base::currentLevel, 19);
        Base::currentTickets = std::max(Base::currentTickets, 1);
        if (auto* start = engine::FindObjectOfType<startGameWithAnimation>()) start->StartAnimation(3);
    }
    const int end = run ? 60 : 120;
    if (frames == end && ball && (screen == "death" || screen == "helldeath" || guide)) {
        mc::score = 350;
        ball->Fail();
        if (ReviveGuide* g = ui->reviveGuide.get(); g && guide) g->Offer(87.0f, 1);
    }
    if (frames == end && ball && (screen == "complete" || screen == "hellcomplete")) ball->Win();
    // The ad screens: a video card (asked for, then shown once loaded) and the banner.
    if (UnAdsManager* ads = UnAdsManager::instance.get()) {
        if (frames == 3 && screen == "adcard") ads->loadRewardedAds();
        if (frames == 90 && screen == "adcard") ads->showRewardedAds({});
        if (frames == 3 && screen == "banner")
            if (BannerAds* banner = ads->_banner.get()) banner->LoadAndShowBanner();
    }
    if (frames != 3) return;
    if (screen == "message") {
        ui->MessageBoxYes_No(LanguageLocalizationManager::Text("GETSKIN"), "", {}, {}, 2);
    } else if (screen == "settings") {
        ui->OpenNewSettingBox();
    } else if (screen == "leaderboard") {
        ui->ShowGC();
    } else if (screen == "hell") {
        Base::currentLevel = std::max(Base::currentLevel, 19);
        ui->showHellModeBox();
    } else if (screen == "ads") {
        ui->OpenNOADBox(5, nullptr);
        ui->OpenADBox();
    }
}

}  // namespace

// ---- entry points -------------------------------------------------------------------------------

void BuildScreens() {
    g_built = Built{};
    BuildCamera();
    BuildAds();

    GameObject* root = GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {kCanvasWidth, kCanvasHeight};
    auto* ui = root->AddComponent<UI>();
    g_built.ui = ui;
    auto* click = root->AddComponent<engine::AudioSource>(engine::AudioClip::Load("click"));
    ui->click = click;
    // The message boxes' and skin tips' pictures: a question mark, then every skin's by id + 1.
    ui->icons.push_back(Icon("question"));
    for (int id = 0; id < kSkinLookCount; ++id) ui->icons.push_back(Icon(SkinPicture(id)));

    GameObject* play = ui::Object("gameScence", root, Place::Fill());
    ui->gameScence = play;
    BuildInfoBox(*ui, play);
    BuildPlayOverlays(*ui, play);
    BuildDeathScreen(*ui, play);
    BuildLevelComplete(play);

    engine::GameObject* camera = engine::Find("Main Camera");
    BuildMenu(*ui, root, camera->GetComponent<engine::Animation>());

    GameObject* second = ui::Object("secondFuncBox", root, Place::Fill());
    ui->secondFuncBox = second;
    BuildReviveGuide(*ui, g_built.restartMenu.get());
    BuildSettingBox(*ui, root);
    BuildHellModeBox(*ui, root);
    BuildLeaderboardBox(*ui, root);
    BuildAdBox(*ui, root);
    BuildMessageBox(*ui, root);
    BuildAdScreen();

    for (const std::string& arg : engine::App::Get().options().extra)
        if (arg.rfind("screen=", 0) == 0) root->AddComponent<DebugScreen>()->screen = arg.substr(7);
}

// Runs after BuildScreens and after the ball has been made, and only once: a second call would add
// the listeners again, and one tap would restart twice.
void WireScreens() {
    UI* ui = g_built.ui.get();
    if (!ui) return;
    GameObject* ball = engine::FindWithTag("mc");
    mc* controller = ball ? ball->GetComponent<mc>() : nullptr;
    // Stored even when null, so UI does not keep an old ball.
    ui->_mc = controller;
    // Done before the check below, so the camera gets an object tagged "mc" to follow even if that
    // has no controller on it.
    if (MainCamera* cam = MainCamera::Instance()) cam->mc = ball;
    if (!controller) return;
    controller->progression = g_built.progression;
    controller->restartMenu = g_built.restartMenu;
    if (engine::Button* b = g_built.restartBTN.get()) {
        // The controller gets the object and not the button, because what it has to switch is
        // whether the whole thing is shown.
        controller->restartBTN = b->gameObject();
        b->onClick.AddListener<mc>(controller, [](mc& m) { m.Restart(); });
    }
    if (engine::Button* b = g_built.continueBTN.get()) b->onClick.AddListener<mc>(controller, [](mc& m) { m.NextStage(); });
}

}  // namespace game
