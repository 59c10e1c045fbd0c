// The ball controller's power-ups and rewards: the Boost run, the Flash slow fall, the pumpkin prize
// draw, skin materials, the flying reward icon, the bat form of skin 7, and the skin and scene effect
// copies it spawns around the ball.
#include <algorithm>
#include <cstdint>

#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/storage/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "run/MainCamera.h"
#include "run/NewAddCoreText.h"
#include "run/PicMoveByCruve.h"
#include "run/mcSkins.h"
#include "run/mc.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;

namespace {

void AddCount(const char* key) { Settings::SetInt(key, Settings::GetInt(key, 0) + 1); }

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A copy of an effect under a container, at a place, unturned, switched on.
engine::GameObject* SpawnEffect(const engine::GameObject& templ, engine::GameObject* parent, const glm::vec3& at) {
    engine::GameObject* copy = engine::Instantiate(templ, parent);
    copy->transform().SetPosition(at);
    copy->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

// The skin models, when the bat form applies to the worn skin.
SkinsListInfo* BatSkins() {
    if (Base::currentSkin != 7 && Base::testedSkinStat != 1) return nullptr;
    engine::GameObject* list = engine::Find("SkinsList");
    SkinsListInfo* info = list ? list->GetComponent<SkinsListInfo>() : nullptr;
    return info && info->Skins.size() >= 8 ? info : nullptr;
}

}  // namespace

// ---- Boost and Flash ------------------------------------------------------------------------------

void mc::Boost() {
    OnPlayScenceEffect(kScenceBoost, false);
    isInBoost = true;
    StartCoroutine(boostRoutine());
    FlashDone();
    ToBatMan();
    AddCount("BoostCount");
}

// Five breaks in quick succession, each worth one unit more than the one before.
// A run that ends while a later one is still breaking leaves the later one its trail.
engine::Routine mc::boostRoutine() {
    ++boostRuns;
    for (int i = 0; i < 5; ++i) {
        scoreInRow += LevelUnit();
        ForceDestroy(PlatformAt(currentPlayformId), false);
        co_await engine::WaitForSecondsRealtime(0.15f);
    }
    if (--boostRuns == 0) isInBoost = false;
}

void mc::Flash() {
    ToDracula();
    // A flash that a Boost run's smash collects drops the platform the run smashes next: that drop
    // collects the platform's items as the smash would have, else they would fly off with its pieces.
    if (engine::GameObject* layer = PlatformAt(currentPlayformId)) StartCoroutine(destroyLayerRoutine(layer, boostRuns > 0));
    OnPlayScenceEffect(kScenceFlash, false);
    flashTime = kFlashSeconds;
    if (rb) rb->drag = kFlashDrag;
    Show(psFlash, true);
    isInBoost = false;
    AddCount("FlashCount");
}

void mc::FlashDone() {
    flashTime = 0.0f;
    if (rb) rb->drag = TowerDrag();
    Show(psFlash, false);
}

// ---- pumpkins and skin materials -------------------------------------------------------------------

// A prize's weight; the weights of a whole table still fit an int.
constexpr int kMaxPumpkinRate = 1000000;

int mc::PumpkinRowFor(int r) {
    const CSV& table = Config::Instance().pumpindata();
    int64_t sum = 0;
    for (int row = 1; row <= table.length(); ++row) {
        sum += table.getIntIn(row, "rate", 0, kMaxPumpkinRate);
        if (sum >= r) return row;
    }
    return 0;
}

void mc::pumpin() {
    AddCount("GotPumpinCount");
    const CSV& table = Config::Instance().pumpindata();
    int64_t sum = 0;
    for (int row = 1; row <= table.length(); ++row) sum += table.getIntIn(row, "rate", 0, kMaxPumpkinRate);
    const int total = int(std::min<int64_t>(sum, INT32_MAX));
    const int r = engine::Random::Range(0, total);
    const int row = PumpkinRowFor(r);

    UI* ui = UI::Instance();
    auto icon = [this](const char* name) {
        if (m_newAddNanGuaReward) m_newAddNanGuaReward->Add(name);
    };
    auto tip = [ui](int left, int iconIndex) {
        if (!ui) return;
        if (ui->skinText) ui->skinText->text = LanguageLocalizationManager::Text("GETMETIP", std::to_string(left));
        if (ui->skinIcon && iconIndex < int(ui->icons.size())) ui->skinIcon->sprite = ui->icons[size_t(iconIndex)];
        Show(ui->skinTip, true);
        ui->skinTipTime = 2.6f;
    };
    auto vampire = [&] {
        getSkinMarerial(7);
        icon("vampire");
        tip(66 - Base::skinMaterial[7], 8);
    };
    auto fireworksReward = [&] {
        if (wFireworks) wFireworks->Play();
        PlaySound(fireworks);
        icon("lihua");
    };

    switch (row) {
        case 2:
            Boost();
            icon("boost");
            break;
        case 3:
            Flash();
            icon("flash");
            break;
        case 4:
            Base::AddUserSprite(1, false);
            if (ui) {
                ui->updateDataSpirit();
                ui->updateRivive();
            }
            picMove("spirit");
            break;
        case 6:
            if (!Base::hasGotSkin(6)) {
                getSkinMarerial(6);
                icon("frank");
                tip(9 - Base::skinMaterial[6], 7);
            } else if (!Base::hasGotSkin(7)) {
                vampire();
            } else {
                fireworksReward();
            }
            break;
        case 7:
            if (!Base::hasGotSkin(7))
                vampire();
            else
                fireworksReward();
            break;
        default:
            fireworksReward();
            break;
    }
}

void mc::getSkinMarerial(int id) {
    if (Base::hasGotSkin(id)) return;
    Base::setMaterialData(id, 1);
    const int s = checkSkin();
    if (s < 0) return;
    if (UI* ui = UI::Instance()) {
        ui->MessageBoxYes_No(
            LanguageLocalizationManager::Text("GETSKIN"), "",
            [s] {
                if (Base* base = Base::Instance()) base->UISetSkin(s);
                if (UI* box = UI::Instance()) box->CloseMessageBox(0);
            },
            [] {
                if (UI* box = UI::Instance()) box->CloseMessageBox(0);
            },
            -1);
    }
}

// ---- flying reward icon ---------------------------------------------------------------------------

void mc::picMove(const std::string& strName) {
    const char* targetTag = nullptr;
    if (strName == "spirit") {
        targetTag = "spriteTargetPos";
    } else if (strName == "revivemoney") {
        targetTag = "reveiveTargetPos";
    } else if (strName == "ticket") {
        UI* ui = UI::Instance();
        if (!ui || !ui->hellModeBox || !ui->hellModeBox->activeInHierarchy()) return;
        targetTag = "ticketTargerpos";
    } else {
        return;
    }
    engine::GameObject* target = engine::FindWithTag(targetTag);
    // The icon flies over the screens; our canvas object may carry another name than "Canvas".
    engine::GameObject* canvas = engine::Find("Canvas");
    if (!canvas) {
        if (auto* c = engine::FindObjectOfType<engine::Canvas>()) canvas = c->gameObject();
    }
    if (!target || !canvas || !m_PicMoveTemplate) return;

    engine::GameObject* copy = engine::Instantiate(*m_PicMoveTemplate, canvas);
    copy->SetActive(true);
    auto* flight = copy->GetComponent<PicMoveByCruve>();
    if (!flight) return;
    // A counter on the canvas is aimed at by its place on the screen, as the icon itself moves.
    if (auto* rect = target->GetComponent<engine::RectTransform>())
        flight->m_targetPos = glm::vec3(rect->position(), 0.0f);
    else
        flight->m_targetPos = target->transform().position();
    flight->calDertaPos();
    flight->_f_time = 0.0f;
    if (auto* image = copy->GetComponent<engine::Image>()) {
        if (strName == "spirit")
            image->sprite = flight->sprite;
        else if (strName == "revivemoney")
            image->sprite = flight->revive;
        else
            image->sprite = flight->ticket;
    }
}

// ---- bat form -------------------------------------------------------------------------------------

void mc::ToBatMan() {
    SkinsListInfo* skins = BatSkins();
    if (!skins || isBat) return;
    if (wBatEffect) wBatEffect->Play();
    isBat = true;
    Show(skins->Batman, true);
}

void mc::ToDracula() {
    SkinsListInfo* skins = BatSkins();
    if (!skins || !isBat) return;
    isBat = false;
    Show(skins->Batman, false);
}

// ---- skin and scene effects -----------------------------------------------------------------------

void mc::OnPlaySkinEffect(int id, bool followBall) {
    if (id >= 0 && id < int(skinEffectList.size()) && skinEffectList[size_t(id)]) {
        const engine::GameObject& templ = *skinEffectList[size_t(id)];
        engine::GameObject* copy;
        if (followBall) {
            copy = engine::Instantiate(templ, wEffM.get());
            copy->transform().SetLocalScale(glm::vec3(1.001f));
        } else {
            copy = engine::Instantiate(templ, wEffS.get());
            copy->transform().SetPosition(transform().position());
        }
        copy->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy->SetActive(true);
        if (isActive && animator) animator->Play("stand");
    }
    last = Base::currentAngle2;
}

void mc::OnPlayScenceEffect(int id, bool /*followBall: the copy always follows the ball*/) {
    if (id < 0 || id >= int(wScenceEffect.size()) || !wScenceEffect[size_t(id)]) return;
    SpawnEffect(*wScenceEffect[size_t(id)], wEffM.get(), transform().position())->SetActive(true);
}

void mc::playScenceEndEffect() {
    const int k = Base::gametype;
    if (k < 0 || int(endScenceEffect.size()) < k + 1 || !endScenceEffect[size_t(k)]) return;
    SpawnEffect(*endScenceEffect[size_t(k)], wEffS.get(), transform().position())->SetActive(true);
}

namespace {
void ShowOnlyEntry(const std::vector<engine::Ref<engine::GameObject>>& list, int k) {
    for (const auto& entry : list) Show(entry, false);
    if (k >= 0 && int(list.size()) >= k + 1) Show(list[size_t(k)], true);
}
}  // namespace

void mc::playFrontScenceEffect() { ShowOnlyEntry(frontScenceEffect, Base::gametype); }
void mc::playBackScenceEffect() { ShowOnlyEntry(backScenceEffect, Base::gametype); }

void mc::playRandomScenceEffect() {
    const int k = Base::gametype;
    if (k < 0 || int(randomScenceEffect.size()) < k + 1 || !randomScenceEffect[size_t(k)]) return;
    engine::GameObject* copy = SpawnEffect(*randomScenceEffect[size_t(k)], wEffM.get(), transform().position());
    float angle = engine::Random::Range(0.0f, 360.0f);
    if (angle >= 360.0f) angle = 0.0f;
    copy->transform().SetRotation(engine::EulerDegrees(glm::vec3(0.0f, angle, 0.0f)));
    copy->SetActive(true);
}

void mc::mcshark(float level, float time) {
    if (Base::vibrateOn != 1) return;
    engine::GameObject* camera = engine::Find("Main Camera");
    if (MainCamera* script = camera ? camera->GetComponent<MainCamera>() : nullptr) script->shake(level, time);
}

}  // namespace game
