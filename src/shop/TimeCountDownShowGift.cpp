#include "shop/TimeCountDownShowGift.h"

#include <cstdio>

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
    shop::Show(_close.get(), false);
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

    if (nTimePass > 5.0f && _close && !_close->activeSelf()) _close->SetActive(true);

    if (fLimit1 < nTimePass && nTimePass < fLimit2) {
        if (Settings::GetInt(keys::kTimeOut300, 0) == 0) {
            StoreTimePass();
            Settings::SetInt(keys::kShowFlag, 1);
            Settings::SetInt(keys::kTimeOut300, 1);
        }
    } else if (fLimit2 <= nTimePass && nTimePass < fLimit) {
        if (Settings::GetInt(keys::kTimeOut600, 0) == 0) {
            StoreTimePass();
            Settings::SetInt(keys::kShowFlag, 1);
            Settings::SetInt(keys::kTimeOut600, 1);
        }
    }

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
}

void TimeGiftOffer::Refresh() {
    running_ = Running();
    due_ = running_ && Due();
    const auto* countdown = panel ? panel->GetComponent<TimeCountDownShowGift>() : nullptr;
    const float limit = countdown ? countdown->fLimit : 900.0f;
    left_ = int(limit - Settings::GetFloat(keys::kTimePass, 0.0f));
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
    shop::Show(menuButton.get(), running_ && onMenu);
    if (engine::Text* t = menuTime.get(); t && running_) {
        std::string text = TimeCountDownShowGift::Clock(left_);
        if (t->text != text) t->text = std::move(text);
    }
    // A reminder brings the offer up once per visit to the menu, never over a message or a box.
    const auto shown = [](const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); };
    const bool boxOpen = ui && (shown(ui->messagebox) || shown(ui->settingBox) || shown(ui->hellModeBox));
    if (!shownThisScene_ && onMenu && !boxOpen && due_) Open();
}

}  // namespace game
