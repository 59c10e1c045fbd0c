// The 2D layer over the 3D scene: lists of textured, coloured triangles in framebuffer pixels with the
// origin at the bottom-left (the same coordinates as the pointer and Screen::width/height), clipped by
// scissor rectangles. The UI canvas and the immediate overlays fill these lists; the renderer draws
// them after every camera has drawn the 3D scene. Nothing here touches the GPU, so headless runs and
// tests can fill and inspect the lists.
//
// A frame, when the window has graphics:
//   1. the 3D scene, every active camera by depth;
//   2. the painters (SetPainter) are called in the order they were first set, with Canvas();
//   3. World::CallOnGUI() (components' OnGUI), which may add to Overlay();
//   4. Canvas() is drawn, then Overlay(), in the order the triangles were added, alpha-blended, with no
//      depth test; both lists are then emptied for the next frame.
// Triangles added to the lists at any earlier point of the frame (Update, LateUpdate) are drawn too.
// Headless runs never call painters or OnGUI, and the lists are emptied once per frame regardless.
//
// Colours are straight (not premultiplied) RGBA8, multiplied with the texture's pixel. Texture
// coordinates (0, 0) are the bottom-left of the texture (see Texture). A null texture draws plain
// colour (a white texture is used).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>

#include "platform/core/rect.h"
#include "platform/render/texture.h"

namespace engine {

struct Vertex2D {
    glm::vec2 position;  // pixels, origin bottom-left
    glm::vec2 uv;
    glm::u8vec4 color;
};

// Float colour (0..1 per channel) to the vertex format, clamped.
glm::u8vec4 ToColor32(const glm::vec4& color);

class DrawList {
public:
    // One run of triangles sharing a texture and a scissor box; the renderer issues one draw per run.
    struct Command {
        std::shared_ptr<const Texture> texture;  // null: plain colour
        bool scissored = false;
        Rect scissor;  // pixels; empty means everything is clipped away
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    // Clips what is added until the matching PopScissor to the rectangle (pixels), intersected with
    // the enclosing scissor, so nested scroll views clip to the innermost visible part.
    void PushScissor(const Rect& pixels);
    void PopScissor();

    // Triangles: indices refer to the vertices of this call (0 = vertices[0]), three per triangle.
    // Indices beyond vertexCount and a trailing incomplete triangle are dropped with an error line.
    void AddTriangles(const std::shared_ptr<const Texture>& texture, const Vertex2D* vertices, size_t vertexCount,
                      const uint32_t* indices, size_t indexCount);
    // An axis-aligned rectangle of the texture (uv in texture coordinates) tinted by color.
    void AddQuad(const std::shared_ptr<const Texture>& texture, const Rect& pixels, const Rect& uv,
                 const glm::vec4& color);
    // A plain-coloured rectangle.
    void AddRect(const Rect& pixels, const glm::vec4& color);

    void Clear();
    bool empty() const { return indices_.empty(); }

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }  // into vertices()
    const std::vector<Command>& commands() const { return commands_; }

private:
    Command& CommandFor(const std::shared_ptr<const Texture>& texture);

    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<Rect> scissors_;  // the stack, already intersected
};

namespace Draw2D {
// Drawn right after the 3D scene: the UI canvas.
DrawList& Canvas();
// Drawn after the canvas: debug labels, the on-screen log, anything immediate.
DrawList& Overlay();

// A function called every drawn frame to fill the canvas (step 2 above); an empty function removes
// the painter of that name. Painters run only when there is a window with graphics.
using Painter = std::function<void(DrawList& canvas)>;
void SetPainter(const std::string& name, Painter painter);

// Renderer side: runs the painters into Canvas().
void RunPainters();
// Renderer side: empties both lists, keeping a copy of what was last drawn (screenshots draw it again).
void EndFrame();
const DrawList& LastCanvas();
const DrawList& LastOverlay();
}  // namespace Draw2D

}  // namespace engine
