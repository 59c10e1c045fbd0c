// The screen-flow controller: switches between the main menu and the play screen, opens and closes
// the overlay boxes (settings, message box, second-level boxes, hell-mode entry, ad waiting box, skin
// show), keeps the on-screen counters current and carries the revive offer of the death screen.
//
// Sections: UI.cpp (creation, start, per-frame step, main flow, second-level boxes, settings),
// UIMessages.cpp (message box, ad waiting box, hell-mode entry), UIRevive.cpp (revive offer, counters,
// skin show, date conversions).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "infra/MulticastCallback.h"
#include "infra/Singletons.h"
#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/ui/ui_types.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class addGiftItem;
class ReviveGuide;
class mc;
class LeaderboardBox;
class ShopShowControll;

class UI : public SingletonManager<UI> {
    ENGINE_COMPONENT(UI)
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    // ---- scene references ----------------------------------------------------------------------
    ObjectRef mainScence;     // main-menu screen, shown while no run is in progress
    ObjectRef gameScence;     // play-screen layer
    ObjectRef MM;             // main-menu button group
    ObjectRef secondFuncBox;  // parent of the second-level boxes (shops, skins)
    ObjectRef InfoBox;        // in-run information of a normal run
    ObjectRef HelInfoBox;     // in-run information of a hell run
    TextRef HELLCURRENTTEXT, HELLREMAINTEXT;
    ObjectRef stageText;  // level caption shown at the start of a level
    ObjectRef settingBox, soundButton, shopButton, storeButton;
    ObjectRef soundoff, vibrateoff;  // off marks over the sound and vibration switches
    engine::Ref<engine::AudioSource> click;
    engine::Ref<engine::Animator> skinsComingSoon;
    engine::Color colorStart{1.0f, 0.55f, 0.2f, 1.0f};  // progress bar at 0
    engine::Color colorEnd{0.3f, 0.9f, 0.4f, 1.0f};     // progress bar at full progress
    ObjectRef spiritCount, spiritRemainTime;  // objects with text widgets
    ObjectRef ReviveCount;                    // revive-coin balance
    ObjectRef reviveCountText;                // revive-coin price on the death screen
    // Counters of the other currencies on the menu (kept current with the profile).
    TextRef coinCount, crownCount, diamondCount;
    TextRef levelText;  // the level number on the start panel
    engine::Ref<engine::Button> btnRevive;  // revive by video
    engine::Ref<mc> _mc;
    ObjectRef messagebox, messageText, messageTitle, messageYes, messageNo, messageClose, messageBG, messageICON;
    std::vector<std::shared_ptr<engine::Sprite>> icons;  // yes/no box icons; skin icons at skinid + 1
    ObjectRef skinBox;
    ObjectRef shopTitle;
    engine::Ref<ShopShowControll> shopShowControll;  // the shop panel's page switch
    engine::Ref<addGiftItem> _giftShop;              // the shop panel's offer list
    // Pictures the gift offers choose as their backgrounds (the gift table's "img").
    std::vector<std::shared_ptr<engine::Sprite>> UIIMGS;
    ObjectRef ADBox;  // ad waiting box; "revive2/ADLOAD" text, "revive2/CIRCLE" radial image
    ObjectRef hellModeBox;
    TextRef hellTickets;
    engine::Ref<LeaderboardBox> leaderboard;  // the best scores kept on this device
    ObjectRef skillInfoBox, skinChanceBox;
    engine::Ref<ReviveGuide> reviveGuide;  // over the death screen, once ever
    ObjectRef skinTip;
    engine::Ref<engine::Image> skinIcon;
    TextRef skinText;
    ObjectRef SKINSSHOWTEXT, SKINSSHOWTRATEEXT, SKINSSHOWTBAR, SKINSSHOWTBARIMG;
    std::vector<ObjectRef> SKINSLIST, SKINSHOWLIST, SKINHIDELIST;

    // ---- state ---------------------------------------------------------------------------------
    int messageboxType = 0;       // 0 plain box open, 1 yes/no box open
    UI_Callback::Click _callback;  // close action of the open plain box
    int _reviveMoneyCount = 0;    // revive-coin price last shown
    float skinTipTime = 0.0f;     // seconds the skin tip stays up
    // The pending ad request.
    int ADTYPE = 0;
    engine::Ref<engine::Object> ADPARAM;
    int ADRESULT = 0;

    // ---- hooks ---------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- main flow -----------------------------------------------------------------------------
    void GamePlay();
    void showMainMenu();
    void Play();
    void SettingsClicked();
    void ShopClicked();
    void ShowGC();

    // ---- second-level boxes --------------------------------------------------------------------
    void CloseSecondBoxChild();
    void OpenSecondBox();
    void CloseSecondBox();
    void OpenGiftBox(int type);
    void CloseGiftBox(int type);
    void OpenResourceBox(int type);
    void CloseRsourceBox();
    void OpenSkinBox();
    void CloseSkinBox();
    void UpdateSkinBox();
    void showSkillInfoBox();
    void closeSkillInfoBox();
    void closeSkinChance();
    void closeHellModeBox();
    void OpenADBox();
    void CloseADBox();
    // A box stands over the screens: a second-level box (a shop page, the trades, the gift offer, the
    // skin show), settings, the hell stages, the leaderboard, the ad box or a message.
    bool BoxOpen() const;
    // The banner of the ads service: shown (never for a no-ads owner) and hidden.
    void hideBanner();
    void showBanner();
    // Kept for the controls and callers that name them; they have no effect.
    void showNoads() {}
    void closeNoads() {}
    void StartRateUs() {}
    void ShowRateUs() {}
    void updateDataCoin() {}
    void updateDataCrown() {}
    void updateDataVip() {}

    // ---- settings ------------------------------------------------------------------------------
    void OpenNewSettingBox();
    void CloseNewSettingBox();
    void SoundsClicked();
    void VibrateClicked();

    // ---- message box ---------------------------------------------------------------------------
    void MessageBox(const std::string& text, const std::string& title, UI_Callback::Click callback);
    void MessageBoxYes_No(const std::string& text, const std::string& title, UI_Callback::Click yesCallback,
                          UI_Callback::Click noCallback, int iconid);
    // ctype 1 (the box's background) cannot dismiss a yes/no question.
    void CloseMessageBox(int ctype);

    // ---- revive offer --------------------------------------------------------------------------
    void ShowRevive(float fPerCompelete = 0.0f);
    void ShowReviveGuild(float fPerCompelete = 0.0f);
    // Revive after a rewarded video watched to the end.
    void Revive(bool instance = false);
    // Revive for revive coins; refused (and logged) when the balance does not cover the price.
    void reviveWIthReviveMoney(int Coin);
    // The death screen's revive-coin control: pays the price shown, or says the coins are short.
    void ReviveWithShownPrice();
    // The death screen's restart-with-advertisement control: after a video watched to the end the
    // run restarts without charging stamina.
    void RestartWithAd();
    // A video control tapped while no video is there: asks for one now and says it is not ready.
    void VideoNotReady();
    void updateRivive();

    // ---- counters ------------------------------------------------------------------------------
    void updateDataSpirit();
    void updateDataCurrency();
    // Coins, crowns and diamonds on the menu.
    void updateDataWallet();

    // ---- hell-mode entry and the ad waiting box ------------------------------------------------
    void showHellModeBox();
    void seeADGetTickets();
    void OpenNOADBox(int type, engine::Object* param);
    void CloseNOADBox();
    // Seconds the ad box waits for a video before it says none has come.
    static constexpr float kAdWaitSeconds = 12.0f;
    // The player has been told this launch that the store cannot be written (shown once, not at
    // every level).
    static inline bool toldUnsaved = false;

    // ---- skin show and skin chance -------------------------------------------------------------
    void showSkin(int skinid, int now, int need, const std::string& text);
    void closeSkinShow();
    void showSkinChance();

    // ---- date conversions ----------------------------------------------------------------------
    // "yyyy-MM-dd   HH:mm:ss" (three spaces); parsing anything else fails.
    static std::string toString(const engine::DateTime& time);
    static std::optional<engine::DateTime> toDataTime(const std::string& value);

    // The number of the level the player is on, as the screens show it.
    static int LevelNumber();

private:
    // The ball controller: the wired one, else the scene's.
    mc* Ball() const;
    void PlayClick();
    void ShowObject(const ObjectRef& object, bool shown);
    static bool Visible(const ObjectRef& object);
    static void SetText(const ObjectRef& object, const std::string& text);
    void SetReviveInteractable(bool interactable);
    void ProgressStep();
    // The death screen's video controls are on exactly while a video is ready to play.
    void VideoControlsStep();
    // A request waiting in the ad box (a video for revive money or a ticket) is played as soon as
    // its video is ready, or given up with a message after a while.
    void AdRequestStep(float realSeconds);
    void GrantAdRequest(int kind);
    // A question over a run in play (a skin that a pumpkin's prize finished) holds the tower still;
    // the run's time stands still with it until the question is answered, or the ball would fall on
    // blind and unsteered.
    void HoldRunStep();

    float adWaited_ = 0.0f;
    bool runHeld_ = false;
    float timeScaleBeforeHold_ = 1.0f;

    TextRef adLoadText_;                // "revive2/ADLOAD"
    engine::Ref<engine::Image> adCircle_;  // "revive2/CIRCLE"
};

}  // namespace game
