// Image geometry: quads for simple and filled images, nine patches for sliced ones and a triangle fan
// for the radial fill. Texture coordinates follow the position, so a partial fill shows the part of the
// sprite under it rather than squeezing the whole sprite.
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

namespace {

struct Builder {
    const GraphicContext& ctx;
    Rect rect;  // local units
    Rect uv;
    glm::u8vec4 color;
    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;

    // A local point and its texture coordinate from its place in the rectangle.
    uint32_t Point(glm::vec2 p) {
        glm::vec2 t = (p - rect.min()) / glm::max(rect.size(), glm::vec2(1e-6f));
        v.push_back({ctx.ToPixels(p), uv.min() + t * uv.size(), color});
        return uint32_t(v.size() - 1);
    }
    void Quad(const Rect& r, const Rect& quv) {
        uint32_t b = uint32_t(v.size());
        v.push_back({ctx.ToPixels(r.min()), quv.min(), color});
        v.push_back({ctx.ToPixels({r.xMax(), r.yMin()}), {quv.xMax(), quv.yMin()}, color});
        v.push_back({ctx.ToPixels(r.max()), quv.max(), color});
        v.push_back({ctx.ToPixels({r.xMin(), r.yMax()}), {quv.xMin(), quv.yMax()}, color});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(b + i);
    }
};

Rect AspectFit(const Rect& r, glm::vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float want = spriteSize.x / spriteSize.y, have = r.width / r.height;
    if (have > want) {
        float w = r.height * want;
        return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
    float h = r.width / want;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

// The point of the square [-1, 1]² on its edge in the direction of angle (radians).
glm::vec2 OnSquare(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

}  // namespace

void Image::Draw(DrawList& list, const GraphicContext& ctx) {
    Color c = drawColor(ctx);
    if (c.a <= 0.0f) return;
    Builder b{ctx, ctx.rect, sprite ? sprite->uv() : Rect(0, 0, 1, 1), ToColor32(c), {}, {}};
    std::shared_ptr<const Texture> texture = sprite ? sprite->texture : nullptr;
    const Rect& r = ctx.rect;

    if (type == Type::Sliced && sprite && sprite->border != glm::vec4(0.0f) && sprite->rect.width > 0 &&
        sprite->rect.height > 0) {
        // Border in sprite pixels, drawn one canvas unit per pixel; squeezed when the rectangle is smaller.
        glm::vec4 border = sprite->border;
        float sx = std::min(1.0f, r.width / std::max(1e-6f, border.x + border.z));
        float sy = std::min(1.0f, r.height / std::max(1e-6f, border.y + border.w));
        float xs[4] = {r.xMin(), r.xMin() + border.x * sx, r.xMax() - border.z * sx, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + border.y * sy, r.yMax() - border.w * sy, r.yMax()};
        Rect suv = b.uv;
        float us[4] = {suv.xMin(), suv.xMin() + suv.width * border.x / sprite->rect.width,
                       suv.xMax() - suv.width * border.z / sprite->rect.width, suv.xMax()};
        float vs[4] = {suv.yMin(), suv.yMin() + suv.height * border.y / sprite->rect.height,
                       suv.yMax() - suv.height * border.w / sprite->rect.height, suv.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                b.Quad(Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                       Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]));
            }
    } else if (type == Type::Filled) {
        float amount = fillAmount_;
        if (amount <= 0.0f) return;
        if (fillMethod == FillMethod::Radial360) {
            glm::vec2 centre = r.center(), half = r.size() * 0.5f;
            // Angles count from the origin's side, clockwise by default, as a clock hand sweeps.
            static const float kStart[4] = {-1.5707963f, 0.0f, 1.5707963f, 3.14159265f};
            float start = kStart[std::clamp(fillOrigin, 0, 3)];
            float dir = fillClockwise ? -1.0f : 1.0f;
            float sweep = amount * 6.2831853f;
            std::vector<float> angles{0.0f};
            // The square's corners sit at odd multiples of 45 degrees from any origin.
            for (float a = 0.7853982f; a < sweep - 1e-4f; a += 1.5707963f) angles.push_back(a);
            angles.push_back(sweep);
            uint32_t mid = b.Point(centre);
            uint32_t prev = b.Point(centre + half * OnSquare(start));
            for (size_t i = 1; i < angles.size(); ++i) {
                uint32_t next = b.Point(centre + half * OnSquare(start + dir * angles[i]));
                // Keep the winding counter-clockwise either way.
                if (fillClockwise)
                    b.idx.insert(b.idx.end(), {mid, next, prev});
                else
                    b.idx.insert(b.idx.end(), {mid, prev, next});
                prev = next;
            }
        } else {
            Rect part = r;
            if (fillMethod == FillMethod::Horizontal) {
                part.width = r.width * amount;
                if (fillOrigin == OriginRight) part.x = r.xMax() - part.width;
            } else {
                part.height = r.height * amount;
                if (fillOrigin == OriginTop) part.y = r.yMax() - part.height;
            }
            uint32_t p0 = b.Point(part.min()), p1 = b.Point({part.xMax(), part.yMin()});
            uint32_t p2 = b.Point(part.max()), p3 = b.Point({part.xMin(), part.yMax()});
            b.idx.insert(b.idx.end(), {p0, p1, p2, p0, p2, p3});
        }
    } else {
        Rect shown = preserveAspect && sprite ? AspectFit(r, sprite->rect.size()) : r;
        b.Quad(shown, b.uv);
    }
    list.AddTriangles(texture, b.v.data(), b.v.size(), b.idx.data(), b.idx.size());
}

}  // namespace engine
