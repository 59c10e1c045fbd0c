// Moments of the game worth a screenshot ("menu", "play", "dying", "dead", "chain", "won"): when the
// game reaches one, the run ends, so that `--screenshot FILE` catches that screen. Used with the bot
// for the screenshots of the test suite and of the README.
#pragma once

#include <string>

namespace bot {

class ScreenMoment {
public:
    // False for a name that is no moment.
    bool Set(const std::string& name);
    // Installs itself after every frame of the app.
    void Install();
    bool reached() const { return reached_; }
    static const char* Names() { return "menu, play, dying, dead, chain, won"; }

private:
    bool Holds() const;
    std::string name_;
    int heldFrames_ = 0;
    bool reached_ = false;
};

}  // namespace bot
