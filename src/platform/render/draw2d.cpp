// The 2D lists and their painters; the GPU side is in the renderer.
#include "platform/render/draw2d.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

glm::u8vec4 ToColor32(const glm::vec4& c) {
    // Clamping comes first because converting an out-of-range float to uint8_t is undefined.
    // Adding 0.5 rounds to nearest: 0.5 gives 128.
    auto to8 = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

void DrawList::PushScissor(const Rect& pixels) {
    // Each entry is already cut by those below it, so the top of the stack alone is the effective
    // clip.
    Rect r = scissors_.empty() ? pixels : scissors_.back().Intersect(pixels);
    // Rectangles that do not overlap collapse to zero size but are still pushed, so the matching
    // PopScissor stays balanced.
    if (r.width < 0 || r.height < 0) r = Rect(r.x, r.y, 0, 0);
    scissors_.push_back(r);
}

void DrawList::PopScissor() {
    if (scissors_.empty()) {
        Log::Error("draw2d: PopScissor without a matching PushScissor");
        return;
    }
    scissors_.pop_back();
}

// Finds the command that the next indices belong to. Only the last one can be extended: a command
// is one contiguous run of indices, and joining an earlier one would also change the order of
// drawing. A new command starts at the current end of indices_, so the caller must take it before
// appending. The reference lasts until another command is added.
DrawList::Command& DrawList::CommandFor(const std::shared_ptr<const Texture>& texture) {
    bool scissored = !scissors_.empty();
    Rect scissor = scissored ? scissors_.back() : Rect();
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.texture == texture && last.scissored == scissored && (!scissored || last.scissor == scissor))
            return last;
    }
    Command c;
    c.texture = texture;
    c.scissored = scissored;
    c.scissor = scissor;
    c.firstIndex = uint32_t(indices_.size());
    commands_.push_back(std::move(c));
    return commands_.back();
}

void DrawList::AddTriangles(const std::shared_ptr<const Texture>& texture, const Vertex2D* vertices,
                            size_t vertexCount, const uint32_t* indices, size_t indexCount) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    if (!scissors_.empty() && scissors_.back().empty()) return;  // clipped away entirely
    // Wholly transparent (a click catcher, a panel faded out) blends to nothing: not drawn, so it
    // costs no fill over the screen.
    bool seen = false;
    // One vertex with non-zero alpha is enough to keep the whole batch, since colours may fade
    // across it.
    for (size_t i = 0; i < vertexCount && !seen; ++i) seen = vertices[i].color.a != 0;
    if (!seen) return;
    if (indexCount % 3 != 0) {
        Log::Error("draw2d: an index list of " + std::to_string(indexCount) + " is not whole triangles");
        // Drops the incomplete tail: 8 indices become 6.
        indexCount -= indexCount % 3;
    }
    auto valid = [&](size_t i) {
        return indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount;
    };
    size_t good = 0;
    // Counting before CommandFor keeps a batch with no valid triangle from leaving an empty
    // command behind.
    for (size_t i = 0; i < indexCount; i += 3) good += valid(i) ? 1 : 0;
    if (good * 3 != indexCount) Log::Error("draw2d: triangles with indices beyond their vertices were dropped");
    if (good == 0) return;

    Command& c = CommandFor(texture);
    // Indices arrive relative to the caller's vertices and are shifted to their place in the
    // shared array: with 4 vertices already stored, index 2 becomes 6.
    uint32_t base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; i += 3) {
        if (!valid(i)) continue;
        indices_.push_back(base + indices[i]);
        indices_.push_back(base + indices[i + 1]);
        indices_.push_back(base + indices[i + 2]);
    }
    c.indexCount += uint32_t(good * 3);
}

void DrawList::AddQuad(const std::shared_ptr<const Texture>& texture, const Rect& r, const Rect& uv,
                       const glm::vec4& color) {
    glm::u8vec4 c = ToColor32(color);
    const Vertex2D v[4] = {
        {{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c},
        {{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c},
        {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c},
        {{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c},
    };
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, v, 4, idx, 6);
}

void DrawList::AddRect(const Rect& pixels, const glm::vec4& color) { AddQuad(nullptr, pixels, Rect(0, 0, 1, 1), color); }

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    // Scissors left unpopped end here instead of clipping what is added next.
    scissors_.clear();
}

namespace Draw2D {
namespace {
struct Lists {
    DrawList canvas, overlay, lastCanvas, lastOverlay;
    std::vector<std::pair<std::string, Painter>> painters;
};
Lists& L() {
    // Built on first use, so painters can be set even during static initialization.
    static Lists lists;
    return lists;
}
}  // namespace

DrawList& Canvas() { return L().canvas; }
DrawList& Overlay() { return L().overlay; }
const DrawList& LastCanvas() { return L().lastCanvas; }
const DrawList& LastOverlay() { return L().lastOverlay; }

// Replacing a painter keeps its place in the running order, a new name goes last, and an empty
// painter removes the entry.
void SetPainter(const std::string& name, Painter painter) {
    auto& list = L().painters;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
    if (it != list.end()) {
        if (painter)
            it->second = std::move(painter);
        else
            list.erase(it);
    } else if (painter) {
        list.emplace_back(name, std::move(painter));
    }
}

void RunPainters() {
    // A painter may set or remove painters; run over a copy.
    auto painters = L().painters;
    // Because of the copy, a painter removed during this loop still runs this time, and one added
    // waits for the next run.
    for (auto& p : painters) p.second(L().canvas);
}

void EndFrame() {
    Lists& l = L();
    // The finished lists become the last ones, readable until the next EndFrame. The older lists
    // come back in exchange and are cleared, so their vectors' memory is reused.
    std::swap(l.lastCanvas, l.canvas);
    std::swap(l.lastOverlay, l.overlay);
    l.canvas.Clear();
    l.overlay.Clear();
}
}  // namespace Draw2D

}  // namespace engine
