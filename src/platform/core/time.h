// Frame time, time scale, real time since start and the target frame rate. The main loop feeds it
// once a frame; headless runs feed a fixed frame time, so real time advances with the frames too.
#pragma once

namespace engine::Time {

float deltaTime();          // scaled seconds of this frame
float unscaledDeltaTime();  // seconds of this frame
double time();              // scaled seconds since start
double realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
long frameCount();

int targetFrameRate();
void SetTargetFrameRate(int fps);

// Fixed physics step (seconds).
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);

// Called by the main loop at the start of each frame.
void BeginFrame(float unscaledDelta, double realNow);
void Reset();

}  // namespace engine::Time
