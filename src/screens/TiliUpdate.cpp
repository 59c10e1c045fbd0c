#include "screens/TiliUpdate.h"

#include <cstdio>

#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/game_object.h"
#include "platform/storage/settings.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace game {

namespace Settings = engine::Settings;

namespace {
constexpr const char* kAnchorKey = "LastSpiritAddTime";

void Show(const engine::Ref<engine::Text>& text, const std::string& value) {
    engine::Text* t = text.get();
    if (!t) return;
    t->text = value;
    if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
}
}  // namespace

std::string TiliUpdate::Countdown(long long remaining) {
    const long long minutes = remaining < -59 ? 0 : remaining / 60;
    long long seconds = remaining - 60 * (remaining / 60);
    if (seconds < 0) seconds = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes < 0 ? 0 : minutes, seconds);
    return buf;
}

engine::DateTime TiliUpdate::LoadAnchor(engine::DateTime now) {
    const std::string stored = Settings::GetString(kAnchorKey, "null");
    if (stored != "null") {
        if (auto parsed = UI::toDataTime(stored)) {
            if (*parsed <= now) return *parsed;
            // An anchor after now: the clock was put back, or the time zone or summer time changed.
            // Counting from there would stall the regeneration for as long, so it counts from now.
            Debug::Log("stored stamina time " + stored + " is after now; the countdown starts now");
        } else {
            Debug::LogWarning("stored stamina time \"" + stored + "\" is not a date-time; the countdown starts now");
        }
    }
    Settings::SetString(kAnchorKey, UI::toString(now));
    return now;
}

void TiliUpdate::Start() {
    _timeLastAdd = LoadAnchor(engine::Clock::Now());
    const int stored = Settings::GetInt("currentSpirit", -1);
    if (stored != -1) Base::currentSpirit = stored;
}

void TiliUpdate::Update() {
    Config& config = Config::Instance();
    const long long R = config.value(Config::RespiritTime);
    const int M = config.value(Config::SpiritMax);
    if (Base::currentSpirit < 2) Base::currentSpirit = Settings::GetInt("currentSpirit", 0);

    if (Base::currentSpirit >= M) {
        Show(timeText, LanguageLocalizationManager::Text("MAX"));
        // Written only when it changes: this runs every frame.
        if (Settings::GetString(kAnchorKey, "null") != "null") Settings::SetString(kAnchorKey, "null");
    } else {
        const engine::DateTime now = engine::Clock::Now();
        _timeLastAdd = LoadAnchor(now);
        long long elapsed = now - _timeLastAdd;
        if (elapsed < 0) elapsed = 0;  // a stored time in the future counts as none
        const std::string shown = Countdown(R - elapsed);
        if (elapsed > R) {
            // Only a player left on the death screen is put back to the start: under a video
            // (a revive being earned) the ball is just as still, and the restart would throw the
            // reward away with the scene.
            mc* ball = mc::Instance();
            if (Base::currentSpirit == 0 && ball && !ball->isActive && mc::stat == DEAD) restartDue_ = true;
            const int n = R > 0 ? int(elapsed / R) : 0;
            Base::AddUserSprite(n, true);
            // What is left beyond whole points is dropped: the next point counts from now.
            _timeLastAdd = now;
            Settings::SetString(kAnchorKey, UI::toString(now));
        }
        Show(timeText, shown);
    }
    if (restartDue_) RestartOnceUncovered();
    if (engine::Text* t = countText.get()) t->text = LanguageLocalizationManager::ShortCount(Base::currentSpirit);
}

void TiliUpdate::RestartOnceUncovered() {
    mc* ball = mc::Instance();
    // Revived or restarted meanwhile: the player has left the death screen by themselves.
    if (!ball || ball->isActive || mc::stat != DEAD) {
        restartDue_ = false;
        return;
    }
    // The reload would close a message or a shop page in the player's hands.
    if (UI* ui = UI::Instance(); ui && ui->BoxOpen()) return;
    restartDue_ = false;
    // The restart of a player stuck at zero is what the point was waited for: it is not spent on the
    // restart itself.
    ball->Restart(false);
}

}  // namespace game
