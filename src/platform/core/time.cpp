#include "platform/core/time.h"

#include <algorithm>

namespace engine::Time {
namespace {
struct State {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double scaledTime = 0.0;
    double real = 0.0;
    float scale = 1.0f;
    long frames = 0;
    int target = -1;
    float fixedStep = 1.0f / 120.0f;
};
State g;
}  // namespace

float deltaTime() { return g.delta; }
float unscaledDeltaTime() { return g.unscaledDelta; }
double time() { return g.scaledTime; }
double realtimeSinceStartup() { return g.real; }
float timeScale() { return g.scale; }
void SetTimeScale(float scale) { g.scale = std::max(0.0f, scale); }
long frameCount() { return g.frames; }
int targetFrameRate() { return g.target; }
void SetTargetFrameRate(int fps) { g.target = fps; }
float fixedDeltaTime() { return g.fixedStep; }
void SetFixedDeltaTime(float seconds) { g.fixedStep = std::max(1e-4f, seconds); }

void BeginFrame(float unscaledDelta, double realNow) {
    // A frame longer than a third of a second (a debugger stop, a window drag) counts as one third,
    // so that nothing jumps through the tower after a hitch.
    g.unscaledDelta = std::clamp(unscaledDelta, 0.0f, 1.0f / 3.0f);
    g.delta = g.unscaledDelta * g.scale;
    g.scaledTime += g.delta;
    g.real = realNow;
    ++g.frames;
}

void Reset() { g = State{}; }

}  // namespace engine::Time
