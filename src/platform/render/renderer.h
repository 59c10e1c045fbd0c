// The renderer: draws the frame with OpenGL ES 3.0 (the same GLSL ES 3.00 shaders serve WebGL 2) and
// writes screenshots. Install() hooks it into the frame's render phase when the window has graphics;
// headless runs get only the emptying of the 2D lists and never touch GL.
//
// Each drawn frame: the whole framebuffer is cleared to black; every active, enabled Camera draws by
// increasing depth (clear, opaque objects near to far, the backdrop's layers behind them where they left
// the cleared depth, then transparent objects, sprites, particles and trails from back to front); then
// the 2D lists of draw2d.h over everything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::Renderer {

// Call once at start-up after the window is open. True when the renderer draws (a window with a GL ES
// 3 context); false for headless runs, which still get their 2D lists emptied every frame. Also sets
// App::screenshot to WriteScreenshot.
bool Install();
void Uninstall();
bool drawing();

// Draws one frame now (the render hook calls this).
void RenderFrame();

// Draws the last frame again and reads it back: RGBA8, bottom row first. False without graphics.
bool Capture(std::vector<uint8_t>& rgba, int& width, int& height);
// Capture written as a PNG file (RGB); false with an error line when it cannot be written.
bool WriteScreenshot(const std::string& path);

// Waits until the GPU has finished what was asked of it (benchmarks split drawing from presenting).
void Finish();

struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int meshUploads = 0;
    int textureUploads = 0;
    int particles = 0;
};
// Counts of the last drawn frame.
const Stats& stats();

// The GL context is about to go away (the window closes): GPU objects are forgotten without GL calls;
// meshes and textures upload again if a new context comes.
void OnContextLost();

}  // namespace engine::Renderer
