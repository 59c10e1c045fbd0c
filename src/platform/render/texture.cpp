// Texture pixels in memory and PNG decoding (stb_image is compiled here, once for the engine).
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/render/kept_paintings.h"

namespace engine {

Texture::Texture(int width, int height, glm::u8vec4 fill) { Resize(width, height, fill); }

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::LoadPNG(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("texture: cannot open " + path);
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> Texture::FromMemory(const void* data, size_t size, const std::string& name) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        Log::Error("texture: no image data in " + name);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &channels, 4);
    if (!decoded) {
        Log::Error("texture: " + name + " is not a readable PNG (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    texture->name = name;
    texture->SetPixels(0, 0, w, h, decoded, true);
    stbi_image_free(decoded);
    return texture;
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::function<void(Texture&)> paint,
                                          const std::string& name, bool keep) {
    auto texture = std::make_shared<Texture>(1, 1);
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        texture->Resize(width, height);  // says so, and stays 1x1
    } else {
        // The pixels come with the painting: a texture that is never drawn takes no memory.
        texture->width_ = width;
        texture->height_ = height;
        texture->pixels_ = {};
    }
    texture->name = name;
    texture->painter_ = std::move(paint);
    texture->keep_ = keep && texture->width_ == width && texture->height_ == height;
    return texture;
}

void Texture::PaintNow() const {
    if (!painter_) return;
    // Taken out first: the painter writes through SetPixels, which comes back here.
    std::function<void(Texture&)> paint = std::move(painter_);
    painter_ = nullptr;
    // Every texture is made non-const (make_shared); const here only means "as seen by readers".
    Texture& self = const_cast<Texture&>(*this);
    if (keep_) {
        if (const std::vector<uint8_t>* kept = KeptPaintings::Find(name, width_, height_)) {
            self.pixels_ = *kept;
            self.Touch(0, 0, width_, height_);
            repaint_ = std::move(paint);
            return;
        }
    }
    self.pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    paint(self);
    if (keep_) KeptPaintings::Add(name, width_, height_, pixels_);
    repaint_ = std::move(paint);
}

void Texture::ReleasePixels() const {
    if (!repaint_) return;
    Texture& self = const_cast<Texture&>(*this);
    std::vector<uint8_t>().swap(self.pixels_);
    painter_ = std::move(repaint_);
    repaint_ = nullptr;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1, glm::u8vec4(255));
        t->name = "white";
        t->filter = Filter::Nearest;
        return t;
    }();
    return white;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    PaintNow();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

namespace {
// Runs fn(srcRow, dstX, dstY, srcX, count) for every row of a w x h block placed at (x, y) that lies
// inside a width x height image. Rows are counted from the bottom of the block.
template <class Fn>
void ForClippedRows(int width, int height, int x, int y, int w, int h, bool topDown, Fn fn) {
    int x0 = std::max(x, 0), x1 = std::min(x + w, width);
    int y0 = std::max(y, 0), y1 = std::min(y + h, height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int dy = y0; dy < y1; ++dy) {
        int row = dy - y;                    // block row from the bottom
        int srcRow = topDown ? h - 1 - row : row;
        fn(srcRow, x0, dy, x0 - x, x1 - x0);
    }
}
}  // namespace

void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* rgba, bool rowsTopDown) {
    if (!rgba || w <= 0 || h <= 0) return;
    PaintNow();
    ForClippedRows(width_, height_, x, y, w, h, rowsTopDown, [&](int srcRow, int dx, int dy, int sx, int count) {
        std::memcpy(&pixels_[(size_t(dy) * size_t(width_) + size_t(dx)) * 4],
                    rgba + (size_t(srcRow) * size_t(w) + size_t(sx)) * 4, size_t(count) * 4);
    });
    Touch(x, y, w, h);
}

void Texture::SetPixelsFromAlpha(int x, int y, int w, int h, const uint8_t* alpha, bool rowsTopDown) {
    if (!alpha || w <= 0 || h <= 0) return;
    PaintNow();
    ForClippedRows(width_, height_, x, y, w, h, rowsTopDown, [&](int srcRow, int dx, int dy, int sx, int count) {
        uint8_t* d = &pixels_[(size_t(dy) * size_t(width_) + size_t(dx)) * 4];
        const uint8_t* s = alpha + size_t(srcRow) * size_t(w) + size_t(sx);
        for (int i = 0; i < count; ++i, d += 4) {
            d[0] = d[1] = d[2] = 255;
            d[3] = s[i];
        }
    });
    Touch(x, y, w, h);
}

void Texture::Fill(glm::u8vec4 color) {
    if (painter_) {  // every pixel is set here: no painting needed
        painter_ = nullptr;
        pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    }
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    Touch(0, 0, width_, height_);
}

void Texture::Resize(int width, int height, glm::u8vec4 fill) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is out of range; using 1x1");
        width = height = 1;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height) * 4, 0);
    sizeChanged_ = true;
    Fill(fill);
}

void Texture::Touch(int x, int y, int w, int h) {
    repaint_ = nullptr;  // the pixels are no longer only the painter's
    Rect r = Rect(float(x), float(y), float(w), float(h)).Intersect(Rect(0, 0, float(width_), float(height_)));
    if (r.empty()) return;
    dirty_ = dirty_.empty() ? r
                            : Rect::MinMax(std::min(dirty_.x, r.x), std::min(dirty_.y, r.y),
                                           std::max(dirty_.xMax(), r.xMax()), std::max(dirty_.yMax(), r.yMax()));
    ++version_;
}

void Texture::MarkUploaded() const {
    sizeChanged_ = false;
    dirty_ = Rect();
}

}  // namespace engine
