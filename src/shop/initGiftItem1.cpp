#include "shop/initGiftItem1.h"

#include <algorithm>
#include <cstdio>

#include "ads/UnAdsManager.h"
#include "config/CSV.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "platform/core/clock.h"
#include "platform/storage/settings.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "screens/UI.h"
#include "shop/ShopCommon.h"
#include "tower/Base.h"

namespace game {

using engine::GameObject;

// ---- granting -----------------------------------------------------------------------------------

void initGiftItem1::getItems(const GiftItem& items) {
    // Each entry is granted on its own through BuyOne, so a bundle of three items also asks for
    // the buy sound three times.
    for (const auto& [type, count] : items._typecounts) BuyOne(type, count);
}

void initGiftItem1::BuyOne(GiftItemType type, int count) {
    switch (type) {
        case GiftItemType::Removead:
            mc::setPrefs("NoAds", 1);
            break;
        case GiftItemType::Coin:
            Base::AddPrefs("coin", count);
            break;
        case GiftItemType::Crown:
            Base::AddPrefs("crown", count);
            break;
        case GiftItemType::Spirit:
            Base::AddUserSprite(count, false);
            break;
        case GiftItemType::Revive:
            Base::AddRiviveMoney(count);
            break;
        case GiftItemType::InfiniteSpirit:
            mc::setPrefs("inifiteSpirite", 1);
            break;
        case GiftItemType::InfiniteRevive:
            mc::setPrefs("inifiteRevive", 1);
            break;
        case GiftItemType::Skin: {
            const int skin = count - 1;
            Base::SetSkinData(skin, true);
            if (Base* base = Base::Instance()) base->UISetSkin(skin);
            break;
        }
        default:
            break;
    }
    shop::PlayBuySound();
}

// All three currencies must be covered together. Real money and videos are not looked at here; pay
// and Purchasable deal with those.
bool initGiftItem1::CanAfford(const GiftShopMoney& money) {
    return Base::currentCoin >= money.usecoin && Base::currentCrown >= money.usecrown &&
           Base::currentSpirit >= money.usespirit;
}

bool initGiftItem1::pay(const GiftShopMoney& money) {
    if (money.usemoney > 0.0f) return false;
    // The whole price is checked before any part is taken. With 500 coins and 1 crown, a price of
    // 100 coins and 2 crowns fails here and the coins stay untouched.
    if (!CanAfford(money)) return false;
    mc::setPrefs("coin", Base::currentCoin - money.usecoin);
    mc::setPrefs("crown", Base::currentCrown - money.usecrown);
    Base::AddUserSprite(-money.usespirit, false);
    // A row that costs nothing in the three currencies also ends here with true, so free and
    // video-only rows can be delivered.
    return true;
}

std::string initGiftItem1::MoneyText(float usemoney) {
    // The shortest decimal form a price list shows: 0.99, 4.99, 2 (never "2.000000").
    char buffer[32];
    // The %g format keeps six significant digits and drops trailing zeros, which hides the float's
    // rounding error: 4.99f gives 4.99, while 2.50 gives 2.5.
    std::snprintf(buffer, sizeof buffer, "%g", double(usemoney));
    return std::string("$") + buffer;
}

// ---- the row widget -----------------------------------------------------------------------------

engine::Button* initGiftItem1::button() const {
    return GetComponent<engine::Button>();
}

void initGiftItem1::Set(const GiftItemConfigInstanceCSV& row) {
    // The row is copied, so the widget does not depend on the table entry after this call.
    _config = row;
    // Kept for Update, which recolours the price each frame without searching for the label again.
    moneyText_ = shop::TextOf(gameObject()->FindChild("money"));
    setMoney();
    setItemCount();
    setIcons();
    setTitle();
}

std::string initGiftItem1::ItemName(GiftItemType type, int value) {
    switch (type) {
        case GiftItemType::Removead:
            return shop::Localized("NO_ADS");
        case GiftItemType::Coin:
            return shop::Localized("COINS");
        case GiftItemType::Crown:
            return shop::Localized("CROWNS");
        case GiftItemType::Spirit:
            return shop::Localized("STAMINA");
        case GiftItemType::Revive:
            return shop::Localized("REVIVE_COINS");
        case GiftItemType::InfiniteSpirit:
            return shop::Localized("INFINITE_STAMINA");
        case GiftItemType::InfiniteRevive:
            return shop::Localized("INFINITE_REVIVE");
        case GiftItemType::Skin: {
            const CSV& skins = Config::Instance().skindata();
            // Table rows run from 1 to length() inclusive. The value is one above the skin id, as
            // in BuyOne, so a value of 3 looks for skinid 2.
            for (int r = 1; r <= skins.length(); ++r)
                if (skins.getInt(r, "skinid") == value - 1)
                    return shop::Localized(skins.getString(r, "name"));
            // A skin that the table does not list still gets a general name.
            return shop::Localized("SKINS");
        }
        default:
            return {};
    }
}

std::string initGiftItem1::CountedName(GiftItemType type, int count) {
    const char* key = nullptr;
    switch (type) {
        case GiftItemType::Coin: key = "COUNT_COINS"; break;
        case GiftItemType::Crown: key = "COUNT_CROWNS"; break;
        case GiftItemType::Spirit: key = "COUNT_STAMINA"; break;
        case GiftItemType::Revive: key = "COUNT_REVIVE_COINS"; break;
        // Flags and skins have no quantity to show, so they go by their plain name.
        default: return ItemName(type, count);
    }
    // A no-break space keeps the count on the line of the word beside it.
    const std::string number = std::to_string(count);
    std::string text = shop::Localized(key, number);
    // The place of the number depends on the translation, so it is searched for. A text without it
    // is returned as it is.
    const size_t at = text.find(number);
    if (at == std::string::npos) return text;
    // The space after the number is replaced before the one in front of it. The no-break space
    // takes two bytes in UTF-8, so changing the front one first would shift the text and make at
    // point to the wrong place. In "50 coins" at is 0, and only the space at index 2 changes.
    if (at + number.size() < text.size() && text[at + number.size()] == ' ')
        text.replace(at + number.size(), 1, "\u00A0");
    if (at > 0 && text[at - 1] == ' ') text.replace(at - 1, 1, "\u00A0");
    return text;
}

void initGiftItem1::setTitle() {
    const auto& items = _config.item._typecounts;
    if (items.empty()) return;
    if (items.size() == 1) {
        // A single item shows only its name here, because setItemCount puts its amount on a label
        // of its own.
        shop::SetText(gameObject()->FindChild("title"), ItemName(items.front().first, items.front().second));
        return;
    }
    shop::SetText(gameObject()->FindChild("title"), shop::Localized("BUNDLE"));
    // The items flow as the row's width allows; no-break spaces keep each count with its item.
    std::string line;
    for (const auto& [type, count] : items) {
        if (!line.empty()) line += "\u00A0· ";  // the dot stays at the end of its line
        line += CountedName(type, count);
    }
    shop::SetText(gameObject()->FindChild("contents"), line);
}

// Shows one price, the first that is set in this order: real money, stamina, crowns, coins, video.
// Real money gets a text without an icon. A row with none of them leaves the label and the icon as
// the template has them.
void initGiftItem1::setMoney() {
    const GiftShopMoney& m = _config.money;
    SpriteRef icon;
    std::string label;
    if (m.usemoney > 0.0f) {
        label = MoneyText(m.usemoney);
    } else if (m.usespirit != 0) {
        label = std::to_string(m.usespirit);
        icon = _spirit;
    } else if (m.usecrown != 0) {
        label = std::to_string(m.usecrown);
        icon = _Crown;
    } else if (m.usecoin != 0) {
        label = std::to_string(m.usecoin);
        icon = _Coin;
    } else if (m.seead != 0) {
        label = shop::Localized("FORFREE");
        icon = _AD;
    } else {
        return;
    }
    shop::SetText(gameObject()->FindChild("money"), label);
    GameObject* holder = gameObject()->FindChild("moneyIcon");
    if (holder) {
        auto* image = holder->GetComponent<engine::Image>();
        // An Image is added only when there is an icon to show. One that already exists is
        // switched off further down when the price has no icon.
        if (!image && icon) image = holder->AddComponent<engine::Image>();
        if (image) {
            image->sprite = icon;
            image->preserveAspect = true;
            // The icon must not catch the pointer, or it could take presses meant for the row's
            // button.
            image->raycastTarget = false;
            image->set_enabled(icon != nullptr);
        }
    }
}

void initGiftItem1::setItemCount() {
    // Bundles list their counts in the "contents" line that setTitle writes.
    if (_config.item._typecounts.size() != 1) return;
    // A flag or a skin is one thing whatever its table value says: only amounts get a count.
    const GiftItemType type = _config.item._typecounts.front().first;
    if (type != GiftItemType::Coin && type != GiftItemType::Crown && type != GiftItemType::Spirit &&
        type != GiftItemType::Revive)
        return;
    shop::SetText(gameObject()->FindChild("count"),
                  "x" + std::to_string(_config.item._typecounts.front().second));
}

// Only the first item of a bundle gets a picture. Each call adds a new child to the holder and
// removes none, so Set expects a freshly made row.
void initGiftItem1::setIcons() {
    GameObject* holder = gameObject()->FindChild("itemIcon");
    if (!holder || _config.item._typecounts.empty()) return;
    const auto [type, value] = _config.item._typecounts.front();
    const ObjectRef* templ = nullptr;
    switch (type) {
        case GiftItemType::Removead:
            templ = &_NoAds;
            break;
        case GiftItemType::Coin:
            templ = &Coin;
            break;
        case GiftItemType::Crown:
            templ = &Crown;
            break;
        case GiftItemType::Spirit:
            templ = &Spirit;
            break;
        case GiftItemType::Revive:
            templ = &Revive;
            break;
        case GiftItemType::InfiniteSpirit:
            templ = &_spiritInifite;
            break;
        case GiftItemType::InfiniteRevive:
            templ = &_reviveInifite;
            break;
        case GiftItemType::Skin: {
            // The sprite list starts at skin id 1, and the id is value - 1. A value of 2 therefore
            // takes sprite 0, and a value of 1, which is skin 0, gets no icon.
            const int index = value - 2;
            if (index < 0 || index >= int(skinSprites.size()) || !Skin) return;
            GameObject* copy = engine::Instantiate(*Skin, holder);
            copy->SetActive(true);
            if (auto* image = copy->GetComponentInChildren<engine::Image>(true))
                image->sprite = skinSprites[size_t(index)];
            return;
        }
        default:
            return;
    }
    // The copy is activated explicitly, so the template itself may be kept inactive.
    if (templ && *templ) engine::Instantiate(**templ, holder)->SetActive(true);
}

namespace {
// The ad-watch counter in the store: today's count and the day it belongs to.
constexpr const char* kAdWatches = "ADSLimitCount";
constexpr const char* kAdWatchDay = "ADSLimitDay";

// Reduces the date to a whole number of days, 86400 seconds each, so that two days compare as
// plain integers.
int Today() { return int(engine::Clock::Now().date().seconds / 86400); }

// The video offer of the revive page, which the daily count limits.
bool CountedOffer(const GiftItemConfigInstanceCSV& row) {
    return row.nType == 2 && row.money.usemoney <= 0.0f && row.money.seead > 0;
}
}  // namespace

void initGiftItem1::LoadAdWatches() {
    ADSLimitCountMax = std::max(1, Config::Instance().value(Config::ADForReviveMax));
    // Only a later day starts the count again, so putting the clock back earns no more videos. A
    // count of a day after today is today's, so that it starts again at the next midnight rather
    // than on that day, however far away the clock was.
    const int day = engine::Settings::GetInt(kAdWatchDay, 0);
    const int today = Today();
    ADSLimitCount = day < today ? 0 : std::clamp(engine::Settings::GetInt(kAdWatches, 0), 0, ADSLimitCountMax);
    if (day > today) engine::Settings::SetInt(kAdWatchDay, today);
}

void initGiftItem1::CountAdWatch() {
    LoadAdWatches();
    ADSLimitCount = std::min(ADSLimitCount + 1, ADSLimitCountMax);
    engine::Settings::SetInt(kAdWatchDay, Today());
    engine::Settings::SetInt(kAdWatches, ADSLimitCount);
}

void initGiftItem1::Start() {
    // An offer paid with a video asks for one as it is listed, so that it can be taken.
    if (_config.money.usemoney <= 0.0f && _config.money.seead > 0)
        if (UnAdsManager* ads = UnAdsManager::instance.get(); ads && !ads->getStateLoadedReward()) ads->loadRewardedAds();
    shop::Show(IMG.get(), false);
    if (_config.img > 0) {
        UI* ui = UI::Instance();
        if (ui && _config.img < int(ui->UIIMGS.size()) && BG) {
            if (auto* image = BG->GetComponent<engine::Image>())
                image->sprite = ui->UIIMGS[size_t(_config.img)];
            shop::Show(IMG.get(), true);
        }
    }
    if (_config.money.seead > 0) {
        shop::Show(gameObject()->FindChild("money"), false);
        shop::Show(gameObject()->FindChild("moneyIcon"), false);
        if (CountedOffer(_config)) LoadAdWatches();
        // The label's own component keeps the count current as videos are watched.
        if (_config.nType == 2 && ADSLimitCountMax > 1 && LimitCount) {
            shop::SetText(LimitCount.get(),
                          std::to_string(ADSLimitCount) + "/" + std::to_string(ADSLimitCountMax));
            LimitCount->SetActive(true);
        }
    }
    shop::Show(adBadge.get(), _config.money.usemoney <= 0.0f && _config.money.seead > 0);
    if (engine::Button* b = button()) {
        b->onClick.AddListener<initGiftItem1>(this, [](initGiftItem1& row) { row.Buy(); });
        b->onRefused.AddListener<initGiftItem1>(this, [](initGiftItem1& row) { row.Refused(); });
    }
    Update();
}

bool initGiftItem1::Purchasable() const {
    if (_config.money.usemoney > 0.0f) return false;
    if (_config.money.seead > 0) {
        if (CountedOffer(_config) && ADSLimitCount >= ADSLimitCountMax) return false;
        UnAdsManager* ads = UnAdsManager::instance.get();
        return ads && ads->getStateLoadedReward();
    }
    // A row priced in coins, crowns or stamina stays pressable even when the player is short of
    // them. The price colour shows the shortage and pay refuses the purchase.
    return true;
}

void initGiftItem1::Update() {
    // The look follows the player's purse and the ad's readiness while the list is open.
    if (engine::Button* b = button()) {
        // Asked again on each frame because a video can finish loading, or the daily limit can be
        // reached, while the row is on screen.
        const bool open = Purchasable();
        b->interactable = open;
        if (auto* pill = dynamic_cast<engine::Image*>(b->targetGraphic.get()); pill && pillOn && pillOff)
            pill->sprite = open ? pillOn : pillOff;
    }
    if (engine::Text* t = moneyText_.get(); t && _config.money.usemoney <= 0.0f)
        t->color = CanAfford(_config.money) ? priceColor : shortColor;
}

// Hands over this row's items without taking payment, so pay must have succeeded first.
void initGiftItem1::Deliver() {
    getItems(_config.item);
}

void initGiftItem1::Buy() {
    if (_config.money.usemoney > 0.0f) {
        // No purchase flow takes real money yet (and targets without a store never list such an
        // offer): it is never handed out for nothing, and its purchase counter is left alone.
        Debug::Log("gift " + std::to_string(_config.nID) +
                   " needs the store, which this build does not have");
        return;
    }
    if (_config.money.seead >= 1) {
        UnAdsManager* ads = UnAdsManager::instance.get();
        if (!ads || !ads->getStateLoadedReward()) {
            if (UI* ui = UI::Instance()) ui->MessageBox(shop::Localized("ADNOTREADY"), "", {});
            return;
        }
        // The bundle is the video's reward: it arrives only for a video watched to the end, and
        // the rest of the price is charged then.
        if (CountedOffer(_config) && ADSLimitCount >= ADSLimitCountMax) return;
        const GiftItemConfigInstanceCSV row = _config;
        ads->showRewardedAds([row] {
            if (!pay(row.money)) return;
            if (CountedOffer(row)) CountAdWatch();
            getItems(row.item);
        });
        return;
    }
    if (pay(_config.money)) {
        Deliver();
        return;
    }
    // Short of a currency: the price shows red, and the press says which one.
    if (UI* ui = UI::Instance()) {
        const GiftShopMoney& m = _config.money;
        const char* key = Base::currentCoin < m.usecoin     ? "NOT_ENOUGH_COINS"
                          : Base::currentCrown < m.usecrown ? "NOT_ENOUGH_CROWNS"
                                                            : "NOT_ENOUGH_STAMINA";
        ui->MessageBox(shop::Localized(key), "", {});
    }
}

void initGiftItem1::Refused() {
    // Real-money offers wait for a store; the stores that sell them say their own word.
    if (_config.money.usemoney > 0.0f || _config.money.seead <= 0) return;
    UI* ui = UI::Instance();
    if (!ui) return;
    if (CountedOffer(_config) && ADSLimitCount >= ADSLimitCountMax)
        ui->MessageBox(shop::Localized("CLAIMED_TODAY"), "", {});
    else
        ui->VideoNotReady();
}

}  // namespace game
