#include "bot/ScreenMoments.h"

#include "platform/app/app.h"
#include "platform/core/world.h"
#include "run/mc.h"
#include "tower/Base.h"

namespace bot {
namespace {
// Frames a moment must hold before the picture is taken: screens slide and fade in.
int SettleFrames(const std::string& name) { return name == "play" ? 1 : 45; }
}  // namespace

bool ScreenMoment::Set(const std::string& name) {
    if (name != "menu" && name != "play" && name != "dead" && name != "won") return false;
    name_ = name;
    return true;
}

bool ScreenMoment::Holds() const {
    game::mc* ball = game::mc::Instance();
    if (!ball) return false;
    if (name_ == "menu") return game::mc::stat == game::WAITTING && !ball->isGameStarted;
    // In play once the ball has passed a few platforms, so the picture shows a run under way.
    if (name_ == "play") return game::mc::stat == game::PLAYING && ball->currentPlayformId >= 3;
    if (name_ == "dead") return game::mc::stat == game::DEAD;
    if (name_ == "won") {
        engine::GameObject* menu = ball->finishMenu.get();
        return menu && menu->activeInHierarchy();
    }
    return false;
}

void ScreenMoment::Install() {
    engine::App::Get().afterFrame = [this] {
        if (reached_) return;
        heldFrames_ = Holds() ? heldFrames_ + 1 : 0;
        if (heldFrames_ >= SettleFrames(name_)) {
            reached_ = true;
            engine::App::Get().RequestQuit();
        }
    };
}

}  // namespace bot
