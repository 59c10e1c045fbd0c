// The ball controller's side of a won level: the win sequence, the level-complete routine that
// advances the level and fills the screen, skin unlocks by level, depth and material, the depth
// counter, the next-level operations and the small decoration shop.
#include <cstdio>

#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/storage/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/services/store.h"
#include "profile/Profile.h"
#include "run/SkinTrial.h"
#include "run/mc.h"
#include "screens/FinishStars.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class C>
void ShowOf(const engine::Ref<C>& component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// A price as the table writes it: "1.99", "6".
std::string DecimalText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}

bool Owned(int skinid) {
    return skinid >= 0 && skinid < int(Base::strSkin.size()) && Base::strSkin[size_t(skinid)] != '0';
}

}  // namespace

// ---- win --------------------------------------------------------------------------------------

void mc::Win() {
    // The ball can touch two finish segments (or a finish and a hazard of a dig level) in one
    // frame; a second win would advance the level again and start the level-complete routine over.
    if (winTaken) return;
    winTaken = true;
    UI* ui = UI::Instance();
    // The play screen's counters and caption go; a hell stage's would stand under the stars.
    if (ui) {
        Show(ui->InfoBox, false);
        Show(ui->HelInfoBox, false);
        Show(ui->stageText, false);
    }
    NextProcess = true;
    ToDracula();
    PlaySound(openg);
    stat = EVENT;
    OnPlaySkinEffect(kFinishEffect, false);
    isActive = false;
    SetKinematic(true);
    StartCoroutine(WinHop());

    if (Base::GameMode != 0) {
        StartCoroutine(NextLevel());
        return;
    }

    go2Next = true;
    const int s = checkSkin();
    bool dialogOpen = false;
    if (s >= 0 && ui) {
        // The message box drops a request while another message is open; the level must still be
        // completed then, so only a dialog that really opened takes over the next step.
        const bool busy = ui->messagebox && ui->messagebox->activeSelf();
        ui->MessageBoxYes_No(
            LanguageLocalizationManager::Text("GETSKIN"), "",
            [s] {
                if (Base* base = Base::Instance()) base->UISetSkin(s);
                if (mc* self = mc::Instance()) self->StartCoroutine(self->NextLevel());
                if (UI* box = UI::Instance()) box->CloseMessageBox(0);
            },
            [] {
                if (mc* self = mc::Instance()) self->StartCoroutine(self->NextLevel());
                if (UI* box = UI::Instance()) box->CloseMessageBox(0);
            },
            s + 1);
        dialogOpen = !busy;
    }
    if (ui && !(ui->messagebox && ui->messagebox->activeSelf()) && Settings::GetInt("2018.11.7GiftShowFlag", 0) == 1)
        Settings::SetInt("2018.11.7GiftShowFlag", 0);
    if (!dialogOpen) StartCoroutine(NextLevel());
}

void mc::Next() { StartCoroutine(NextLevel()); }

engine::Routine mc::WinHop() {
    for (const ParticlesRef& burst : confetti)
        if (burst) burst->Play();
    const glm::vec3 from = transform().position();
    constexpr float kHop = 0.45f, kHeight = 3.2f;
    for (float t = 0.0f; t < kHop; t += engine::Time::deltaTime()) {
        const float k = t / kHop;
        transform().SetPosition(from + glm::vec3(0.0f, 4.0f * kHeight * k * (1.0f - k), 0.0f));
        co_await engine::NextFrame();
    }
    transform().SetPosition(from);
    if (animator) animator->Play("stand");
}

engine::Routine mc::NextLevel() {
    if (!NextProcess) co_return;
    NextProcess = false;
    const bool normal = Base::GameMode == 0;
    // The deaths on the level since it was last won, restarts included, give its stars; a hell
    // stage is won in one go.
    const int deaths = normal ? Settings::GetInt("FailCount", 0) : 0;
    LevelCounters::Clear();
    co_await engine::WaitForSeconds(kWinMomentSeconds);

    // Every won normal level moves on, the level type with its own ball rules included: the table
    // puts one every 25 levels, and a player who won it must not be held there for good.
    // The last level there is stays the level to play once won.
    const int passed = Base::currentLevel + 1;
    if (normal && Base::currentLevel < Base::kLastLevel) {
        ++Base::currentLevel;
        Settings::SetInt("currentLevel", Base::currentLevel);
        SkinTrial::Check();  // a lent skin goes back with its level
    }

    const engine::DateTime now = engine::Clock::Now();
    long long seconds = (now - startTime) + static_cast<long long>(_durTime);
    if (seconds < 0) seconds = 0;
    startTime = now;
    _durTime = 0.0;
    SetText(finishTimeText, LanguageLocalizationManager::Text("USETIME", std::to_string(seconds)));

    ShowOf(finishSkinIcon, false);
    ShowOf(finishSkinText, false);
    Show(finishSkinBar, false);

    UnAdsManager* ads = UnAdsManager::instance.get();
    if (normal) {
        const int giveSpirit = Config::Instance().value(Config::FinishGiveSpirit);
        SetText(finishLevelText, LanguageLocalizationManager::Text("LEVEL_PASSED", std::to_string(passed)));

        // The nearest skin still to be earned, with how far the player is from it.
        const CSV& skins = Config::Instance().skindata();
        UI* ui = UI::Instance();
        for (int r = 1; r <= skins.length(); ++r) {
            const int skinid = skins.getInt(r, "skinid");
            if (skinid < 0 || skinid >= int(Base::strSkin.size()) || skinid >= int(Base::skinMaterial.size())) continue;
            if (!ui || int(ui->icons.size()) < skinid + 2) continue;
            if (skins.getInt(r, "open") != 1 || Owned(skinid)) continue;
            const int level = skins.getIntIn(r, "level", 0, Config::kMaxSkinLevel);
            const int material = skins.getIntIn(r, "material", 0, Config::kMaxSkinMaterial);
            const float cash = skins.getFloat(r, "cash");
            const int counter = Base::skinMaterial[size_t(skinid)];
            std::string text;
            float fill = 0.0f;
            if (level > 0 && Base::currentLevel < level) {
                text = LanguageLocalizationManager::Text("LEFTBYLEVEL", std::to_string(level - Base::currentLevel));
                fill = float(Base::currentLevel) / float(level);
            } else if (material > 0 && counter < material) {
                text = LanguageLocalizationManager::Text("LEFTBYMATERIAL", std::to_string(material - counter));
                fill = float(counter) / float(material);
            } else if (cash > 0.0f && engine::Store::Available()) {  // only a store sells it
                text = LanguageLocalizationManager::Text("LEFTBYCASH", DecimalText(cash));
                fill = 1.0f;
            } else {
                continue;
            }
            SetText(finishSkinText, text);
            if (finishSkinIcon) finishSkinIcon->sprite = ui->icons[size_t(skinid + 1)];
            if (finishSkinBarProcess) finishSkinBarProcess->SetFillAmount(fill);
            ShowOf(finishSkinIcon, true);
            ShowOf(finishSkinText, true);
            Show(finishSkinBar, true);
            break;
        }

        Show(finishMenu, true);
        if (ads) ads->firstTime = false;
        stat = WAITTING;
        const int spiritBefore = Base::currentSpirit;
        Base::AddUserSprite(giveSpirit, true);
        // The screen shows the stamina given: at the cap there is none, and it says the stamina is full
        // rather than promise "+2".
        const int given = Base::currentSpirit - spiritBefore;
        SetText(finishSpiritText, given > 0 ? "+" + std::to_string(given) : LanguageLocalizationManager::Text("MAX"));
        if (UI* screens = UI::Instance()) screens->updateDataCurrency();
    } else {
        Base::setHellData(Base::GameMode, 100);
        SetText(finishLevelText, LanguageLocalizationManager::Text("STAGE_PASSED"));
        Show(finishMenu, true);
        if (ads) ads->firstTime = false;
    }
    Show(finishSpirit, normal);
    ShowOf(finishSpiritText, normal);
    if (FinishStars* stars = finishStars.get())
        stars->Show(FinishStars::StarsFor(deaths), deaths == 0 ? LanguageLocalizationManager::Text("FLAWLESS")
                                                               : LanguageLocalizationManager::Text("LEVEL_DEATHS", std::to_string(deaths)));
    co_await engine::WaitForSeconds(1.5f);
}

void mc::NextStage() {
    if (Base::GameMode == 0)
        engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
    else
        Restart();
}

// ---- skins and depth ------------------------------------------------------------------------------

// The "open" and "days" columns take no part: a reached skin is granted even when not yet on sale.
int mc::checkSkin() {
    const CSV& skins = Config::Instance().skindata();
    for (int r = 1; r <= skins.length(); ++r) {
        const int skinid = skins.getInt(r, "skinid");
        if (skinid < 0 || skinid >= int(Base::strSkin.size()) || Owned(skinid)) continue;
        const int level = skins.getIntIn(r, "level", 0, Config::kMaxSkinLevel);
        const int dig = skins.getIntIn(r, "dig", 0, Config::kMaxSkinDepth);
        const int material = skins.getIntIn(r, "material", 0, Config::kMaxSkinMaterial);
        const int counter = skinid < int(Base::skinMaterial.size()) ? Base::skinMaterial[size_t(skinid)] : 0;
        const bool reached = (level >= 1 && Base::currentLevel + 1 >= level) || (dig >= 1 && Base::currentDepth >= dig) ||
                             (material >= 1 && counter >= material);
        if (!reached) continue;
        Base::SetSkinData(skinid, true);
        return skinid;
    }
    return -1;
}

void mc::addDepth() {
    ++Base::currentDepth;
    Settings::SetInt64("currentDepth", Base::currentDepth);
    checkSkin();
}

// ---- decoration shop ------------------------------------------------------------------------------

void mc::UpdateObjects() {
    for (int i = 0; i < currentObjectLevel && i < int(objects.size()); ++i) Show(objects[size_t(i)], true);
}

void mc::AddMoney(int money) {
    currency += money;
    Settings::SetInt64("currency", currency);
}

void mc::LevelUp() {
    if (currentObjectLevel < 0 || currentObjectLevel >= int(currencyList.size())) return;
    const int price = currencyList[size_t(currentObjectLevel)];
    if (currency < price) return;
    if (currentObjectLevel < int(objects.size())) {
        AddMoney(-price);
        ++currentObjectLevel;
        Settings::SetInt("currentObjectLevel", currentObjectLevel);
        UpdateObjects();
        if (engine::GameObject* shown = objects[size_t(currentObjectLevel - 1)].get()) {
            if (auto* anim = shown->GetComponent<engine::Animator>()) anim->Play("Base Layer.appear");
        }
    } else if (UI* ui = UI::Instance(); ui && ui->skinsComingSoon) {
        ui->skinsComingSoon->Play("Base Layer.comingSoon");
    }
}

}  // namespace game
