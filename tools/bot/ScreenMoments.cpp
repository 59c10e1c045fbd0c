#include "bot/ScreenMoments.h"

#include "platform/app/app.h"
#include "platform/core/world.h"
#include "run/mc.h"
#include "tower/Base.h"

namespace bot {
namespace {
// Frames a moment must hold before the picture is taken: screens slide and fade in, the dying ball
// is caught as it shatters, a chain's texts once the last has popped, and the stars once all are in.
int SettleFrames(const std::string& name) {
    if (name == "play") return 1;
    if (name == "dying") return 12;
    if (name == "chain") return 8;
    if (name == "won") return 54;  // the stars are in; the bot presses on after a second
    return 45;
}
}  // namespace

bool ScreenMoment::Set(const std::string& name) {
    if (name != "menu" && name != "play" && name != "dying" && name != "dead" && name != "chain" && name != "won")
        return false;
    name_ = name;
    return true;
}

bool ScreenMoment::Holds() const {
    game::mc* ball = game::mc::Instance();
    if (!ball) return false;
    if (name_ == "menu") return game::mc::stat == game::WAITTING && !ball->isGameStarted;
    // In play once the ball has passed a few platforms, so the picture shows a run under way.
    if (name_ == "play") return game::mc::stat == game::PLAYING && ball->currentPlayformId >= 3;
    if (name_ == "dying") return game::mc::stat == game::DEAD && !(ball->restartMenu && ball->restartMenu->activeSelf());
    if (name_ == "dead") return game::mc::stat == game::DEAD && ball->restartMenu && ball->restartMenu->activeSelf();
    // Four platforms passed in one fall: the chain's points have grown four times past the first.
    if (name_ == "chain")
        return game::mc::stat == game::PLAYING && ball->scoreInRow >= 5 * ball->LevelUnit() && ball->isActive;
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
