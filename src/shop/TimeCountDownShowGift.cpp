#include "shop/TimeCountDownShowGift.h"

#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/store.h"
#include "platform/storage/settings.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "screens/UI.h"
#include "shop/GiftShopConfig.h"
#include "shop/ShopCommon.h"
#include "shop/initGiftItem1.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;
namespace keys = GiftOfferKeys;

// ---- TimeCountDownShowGift ----------------------------------------------------------------------

std::string TimeCountDownShowGift::Clock(int seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

void TimeCountDownShowGift::Start() {
    nTimePass = storedTimePass_ = Settings::GetFloat(keys::kTimePass, 0.0f);
    // An offer that covers the menu can be closed as soon as it is up.
    shop::Show(_close.get(), true);
}

bool TimeCountDownShowGift::PassMarks(float seconds, float mark1, float mark2, float end) {
    const char* mark = nullptr;
    if (mark1 < seconds && seconds < mark2)
        mark = keys::kTimeOut300;
    else if (mark2 <= seconds && seconds < end)
        mark = keys::kTimeOut600;
    if (!mark || Settings::GetInt(mark, 0) != 0) return false;
    Settings::SetInt(keys::kShowFlag, 1);
    Settings::SetInt(mark, 1);
    return true;
}

// The countdown reaches the disk once per second of display, at the reminder marks, at the end and
// whenever the panel goes away (closed, hidden, the scene reloaded): a game killed with the panel up
// gives the player back at most a second, and the flash is spared a write per frame.
void TimeCountDownShowGift::StoreTimePass() {
    if (nTimePass == storedTimePass_) return;
    Settings::SetFloat(keys::kTimePass, nTimePass);
    storedTimePass_ = nTimePass;
}

void TimeCountDownShowGift::OnDisable() {
    StoreTimePass();
}

void TimeCountDownShowGift::SetTimes(const std::string& text) {
    for (const auto* ref : {&timeLeft, &timeLeft2, &timeLeft3})
        if (engine::Text* t = ref->get()) t->text = text;
}

void TimeCountDownShowGift::EndOffer() {
    StoreTimePass();
    SetTimes(shop::Localized("LAST_CHANCE"));
    gameObject()->SetActive(false);
    Settings::SetInt(keys::kShowFlag, 1);
    Settings::SetInt(keys::kTimeOut, 1);
}

void TimeCountDownShowGift::Update() {
    nTimePass += engine::Time::deltaTime();
    if (nTimePass - storedTimePass_ >= 1.0f) StoreTimePass();

    // The time reaches the disk with each reminder it raises.
    if (PassMarks(nTimePass, fLimit1, fLimit2, fLimit)) StoreTimePass();

    if (nTimePass > fLimit || Base::shopDatas[kBundleA] > 0 || Base::shopDatas[kBundleB] > 0) {
        EndOffer();
        return;
    }
    SetTimes(Clock(int(fLimit - nTimePass)));
}

// ---- TimeGiftOffer ------------------------------------------------------------------------------

bool TimeGiftOffer::ForSale() {
    GiftShopConfig* config = GiftShopConfig::instance();
    if (!config) return false;
    for (int id : {TimeCountDownShowGift::kBundleA, TimeCountDownShowGift::kBundleB})
        if (const GiftItemConfigInstanceCSV* row = config->FindRow(id); row && (row->money.usemoney <= 0.0f || engine::Store::Available()))
            return true;
    return false;
}

bool TimeGiftOffer::Running() {
    return ForSale() && Settings::GetInt(keys::kUnlocked, 0) == 1 && Settings::GetInt(keys::kTimeOut, 0) == 0 &&
           Base::shopDatas[TimeCountDownShowGift::kBundleA] == 0 &&
           Base::shopDatas[TimeCountDownShowGift::kBundleB] == 0;
}

bool TimeGiftOffer::Due() {
    return Running() &&
           (Settings::GetFloat(keys::kTimePass, 0.0f) == 0.0f || Settings::GetInt(keys::kShowFlag, 0) == 1);
}

void TimeGiftOffer::ListBundles() {
    engine::GameObject* rows = layout.get();
    GiftShopConfig* config = GiftShopConfig::instance();
    if (!rows || !config || !config->_T1_Item) return;
    std::vector<engine::GameObject*> old;
    for (const auto& child : rows->children()) old.push_back(child.get());
    for (engine::GameObject* child : old) engine::DestroyImmediate(child);
    for (int id : {TimeCountDownShowGift::kBundleA, TimeCountDownShowGift::kBundleB}) {
        const GiftItemConfigInstanceCSV* row = config->FindRow(id);
        if (!row) continue;
        engine::GameObject* copy = engine::Instantiate(*config->_T1_Item, rows);
        copy->SetActive(true);
        if (auto* widget = copy->GetComponent<initGiftItem1>()) widget->Set(*row);
    }
}

void TimeGiftOffer::Open() {
    if (!panel || !Running()) return;
    ListBundles();
    panel->SetActive(true);
    shownThisScene_ = true;
}

void TimeGiftOffer::Close() {
    shop::Show(panel.get(), false);
}

void TimeGiftOffer::Start() {
    shop::Show(panel.get(), false);
    // The time shown so far, as an older build or a hand-edited store may hold it: below zero the
    // countdown would show more than the offer's whole time and never end, and past what an int
    // holds the time left could not be written at all. Such a time is brought back between none
    // and a day (which has ended the offer).
    const float stored = Settings::GetFloat(keys::kTimePass, 0.0f);
    constexpr float kDay = 24.0f * 3600.0f;
    if (!(stored >= 0.0f && stored <= kDay)) Settings::SetFloat(keys::kTimePass, stored > kDay ? kDay : 0.0f);
}

void TimeGiftOffer::Refresh() {
    const auto* countdown = panel ? panel->GetComponent<TimeCountDownShowGift>() : nullptr;
    const float limit = countdown ? countdown->fLimit : 900.0f;
    if (shownOnMenu_ > 0.0f && Running()) {
        // The time the countdown stood on the menu counts as shown, reminders and the end included.
        const float seconds = Settings::GetFloat(keys::kTimePass, 0.0f) + shownOnMenu_;
        Settings::SetFloat(keys::kTimePass, seconds);
        TimeCountDownShowGift::PassMarks(seconds, countdown ? countdown->fLimit1 : 300.0f,
                                         countdown ? countdown->fLimit2 : 600.0f, limit);
        if (seconds > limit) {
            Settings::SetInt(keys::kShowFlag, 1);
            Settings::SetInt(keys::kTimeOut, 1);
        }
    }
    shownOnMenu_ = 0.0f;
    running_ = Running();
    due_ = running_ && Due();
    storedLeft_ = limit - Settings::GetFloat(keys::kTimePass, 0.0f);
    framesToRead_ = 30;
}

void TimeGiftOffer::Update() {
    // The time left only moves while the panel is up, so the keys are read again when it closes
    // and twice a second otherwise.
    const bool open = panel && panel->activeSelf();
    if (--framesToRead_ <= 0 || open != panelOpen_) Refresh();
    panelOpen_ = open;

    UI* ui = UI::Instance();
    const bool onMenu = mc::stat == WAITTING && ui && ui->mainScence && ui->mainScence->activeInHierarchy();
    const bool entryShown = running_ && onMenu && !open;
    shop::Show(menuButton.get(), running_ && onMenu);
    // The countdown runs wherever it is shown: on the menu's entry as on the panel.
    if (entryShown) shownOnMenu_ += engine::Time::deltaTime();
    if (engine::Text* t = menuTime.get(); t && running_) {
        std::string text = TimeCountDownShowGift::Clock(int(storedLeft_ - shownOnMenu_));
        if (t->text != text) t->text = std::move(text);
    }
    // It comes up by itself at most once a day, once per visit to the menu, never over a message
    // or a box.
    const auto shown = [](const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); };
    const bool boxOpen = ui && (shown(ui->messagebox) || shown(ui->settingBox) || shown(ui->hellModeBox));
    if (shownThisScene_ || !onMenu || boxOpen || !due_) return;
    const std::string today = engine::Clock::Now().ToStoredText().substr(0, 10);
    if (Settings::GetString(keys::kAutoDay, "") == today) return;
    Settings::SetString(keys::kAutoDay, today);
    Open();
}

}  // namespace game
