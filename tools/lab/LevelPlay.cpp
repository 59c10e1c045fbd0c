#include "lab/LevelPlay.h"

#include <vector>

#include "config/Config.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/app/app.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "profile/Profile.h"
#include "run/mc.h"
#include "run/startGameWithAnimation.h"
#include "screens/UI.h"
#include "platform/ui/button.h"
#include "scene/GameSetup.h"
#include "tower/Base.h"

namespace lab {
namespace {

namespace Settings = engine::Settings;
constexpr float kFrame = 1.0f / 60.0f;

// A fresh player at a level: plenty of stamina and tickets, nothing else changed, and a fixed date so
// that the day's pop-ups come out the same in every process.
void FreshProfile(int level) {
    Settings::SetBackend(Settings::MakeMemoryBackend());
    engine::Clock::Set(engine::DateTime::FromCivil(2026, 6, 1, 12, 0, 0));
    game::BaseProfile::ResetFields();
    game::mc::ResetRunState();
    Settings::SetInt("currentLevel", level - 1);
    Settings::SetInt("inifiteSpirite", 1);
    Settings::SetInt("currentSpirit", 99);
    Settings::SetInt("currentTickets", 99);
    Settings::SetInt("isFirstPlay", 1);
}

bool Step() { return engine::App::Get().Step(kFrame); }

template <class F>
bool StepUntil(F done, int limit, long& frames) {
    for (int i = 0; i < limit; ++i) {
        Step();
        ++frames;
        if (done()) return true;
    }
    return false;
}

// Presses the menu's start as the start control does (a hell stage passes its number) and waits for
// the camera's opening clip to hand over to play.
bool StartRun(int hell, long& frames) {
    engine::GameObject* start = engine::Find("mainstart");
    auto* control = start ? start->GetComponent<game::startGameWithAnimation>() : nullptr;
    if (!control) return false;
    control->StartAnimation(hell);
    return StepUntil(
        [] {
            const game::mc* ball = game::mc::Instance();
            return game::mc::stat == game::PLAYING && ball && ball->isGameStarted && ball->isActive;
        },
        60 * 20, frames);
}

// Follows one pickup of the run: taken when the ball's trigger (or a forced break, which collects
// boosts and flashes) puts it away, lost when it flies off with the pieces of its platform.
struct Watched {
    int kind = 0;
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::GameObject> platform;
    long brokenAt = -1;  // frame its platform broke
    enum State { Waiting, Taken, Lost } state = Waiting;
};

std::vector<Watched> WatchPickups(const game::Base& base) {
    std::vector<Watched> out;
    for (const auto& platform : base.platforms) {
        if (!platform) continue;
        for (const auto& child : platform->children())
            for (int k = 0; k < 3; ++k)
                if (child->CompareTag(kPickupKinds[k]) && child->activeSelf()) {
                    Watched w;
                    w.kind = k;
                    w.holder = child.get();
                    w.platform = platform;
                    out.push_back(w);
                }
    }
    return out;
}

void Follow(std::vector<Watched>& watched, long frame) {
    // The break of a platform scatters its pieces for a second and then hides them all; a pickup put
    // away before that was taken.
    constexpr long kScatterFrames = 58;
    for (Watched& w : watched) {
        if (w.state != Watched::Waiting) continue;
        engine::GameObject* holder = w.holder.get();
        if (!holder) {
            w.state = Watched::Lost;
            continue;
        }
        const bool onPlatform = holder->parent() && holder->parent() == w.platform.get();
        if (!onPlatform && w.brokenAt < 0) {
            w.brokenAt = frame;
            if (!holder->activeSelf()) w.state = Watched::Taken;  // collected by the forced break
            continue;
        }
        if (!holder->activeSelf())
            w.state = onPlatform || frame - w.brokenAt < kScatterFrames ? Watched::Taken : Watched::Lost;
    }
}

// The death screen's revive, taken as a player takes it: paid with revive coins when the player
// holds the price, else watched as a video once one is ready. A hell stage offers none. False when
// nothing is offered within a few seconds, or the revive did not bring the ball back.
bool Revive(long& frames) {
    if (game::Base::GameMode != 0) return false;
    game::mc* ball = game::mc::Instance();
    game::UI* ui = game::UI::Instance();
    if (!ball || !ui) return false;
    auto deathScreen = [ball] { return ball->restartMenu && ball->restartMenu->activeInHierarchy(); };
    if (!StepUntil(deathScreen, 60 * 3, frames)) return false;
    bool asked = false;
    for (int i = 0; i < 60 * 3 && !asked; ++i) {
        const int price = Settings::GetInt("ReviveCount", 0) + 1;
        const engine::Button* video = ui->btnRevive.get();
        if (game::BaseProfile::currentReverseMoney >= price) {
            ui->ReviveWithShownPrice();
            asked = true;
        } else if (video && video->IsInteractable() && video->gameObject()->activeInHierarchy()) {
            ui->Revive(true);
            asked = true;
        } else {
            Step();
            ++frames;
        }
    }
    // A video takes its length to watch.
    return asked && StepUntil([] { return game::mc::stat == game::PLAYING && game::mc::Instance() &&
                                          game::mc::Instance()->isActive; },
                              60 * 60, frames);
}

}  // namespace

bool OpenLabGame(const std::string& executablePath, const std::string& ads) {
    engine::Log::SetConsoleEnabled(false);
    engine::AppOptions options;
    options.headless = true;
    options.ads = ads;
    options.lang = "en";
    engine::App& app = engine::App::Get();
    if (!app.Open(options)) return false;
    engine::Renderer::Install();
    engine::Physics::Install();
    engine::Resources::SetDataDir(engine::Resources::FindDataDir(executablePath));
    Settings::SetBackend(Settings::MakeMemoryBackend());
    game::LanguageLocalizationManager::SetLanguageOverride("en");
    game::RegisterScenes();
    return true;
}

void CloseLabGame() { engine::App::Get().Close(); }

bool BuildLevel(int level, int hell, uint64_t seed, LevelDescription& out) {
    engine::Random::InitState(seed);
    FreshProfile(level);
    engine::SceneManager::LoadSceneNow("game");
    long frames = 0;
    Step();
    if (!StartRun(hell, frames) || !game::Base::Instance()) return false;
    out = Describe(*game::Base::Instance());
    return true;
}

AttemptResult PlayAttempt(const PlayOptions& o) {
    AttemptResult r;
    engine::Random::InitState(o.seed);
    FreshProfile(o.level);
    bot::Bot player(bot::Bot::Mode::Play);
    player.SetTapsRunControls(false);
    player.SetAimAtPickups(o.aimAtPickups);
    if (o.human) {
        bot::HumanLike human = o.humanLike;
        human.seed = o.seed ^ 0x9E3779B97F4A7C15ull;
        player.SetHuman(human);
    }
    engine::SceneManager::LoadSceneNow("game");
    Step();
    ++r.frames;

    while (true) {
        if (!StartRun(o.hell, r.frames)) break;
        game::Base* base = game::Base::Instance();
        game::mc* ball = game::mc::Instance();
        if (!base || !ball) break;
        r.level = Describe(*base);
        std::vector<Watched> watched = WatchPickups(*base);

        long playFrames = 0;
        const long limit = long(o.maxRunSeconds) * 60;
        bool won = false, died = false;
        while (playFrames < limit) {
            Step();
            ++r.frames;
            ++playFrames;
            Follow(watched, playFrames);
            ball = game::mc::Instance();
            if (ball && ball->winTaken) {
                won = true;
                break;
            }
            if (game::mc::stat == game::DEAD) {
                if (r.deaths + 1 < o.maxDeaths && Revive(r.frames)) {
                    ++r.deaths;
                    ++r.revives;
                    continue;
                }
                died = true;
                break;
            }
        }
        r.gameSeconds += double(playFrames) / 60.0;
        r.smashes += game::BaseProfile::forceCount;
        if (ball) r.passes += ball->currentPlayformId - 1;
        r.placed.fill(0);
        r.taken.fill(0);
        for (const Watched& w : watched) {
            ++r.placed[size_t(w.kind)];
            r.taken[size_t(w.kind)] += w.state == Watched::Taken;
        }
        if (won) {
            r.won = true;
            break;
        }
        // A death (or a run that never ended): restart from the death screen, as a player does.
        ++r.deaths;
        if (r.deaths >= o.maxDeaths || !ball) break;
        if (!died) ball->Fail();
        ball->Restart();
        if (!StepUntil([] { return game::mc::stat == game::WAITTING && engine::Find("mainstart"); }, 60 * 10, r.frames))
            break;
        Step();
        ++r.frames;
    }
    return r;
}

}  // namespace lab
