// RGBA8 textures: loaded from PNG files or bytes, built in memory, updated piece by piece (the glyph
// atlas of the UI). The pixels stay in memory, so headless runs and tests can read them; the renderer
// uploads what changed the next time a texture is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>

#include "platform/core/rect.h"

namespace engine {

struct GpuTexture;  // the renderer's side of a texture

// Pixel (x, y) has its origin at the bottom-left of the image, like texture coordinates (0, 0):
// row 0 is the bottom row. PNG files are flipped on load so that this holds.
class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Clamp, Repeat };

    Texture(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null (and an error line) when the file or the bytes are not a readable image.
    static std::shared_ptr<Texture> LoadPNG(const std::string& path);
    static std::shared_ptr<Texture> FromMemory(const void* data, size_t size, const std::string& name = "");
    // A texture of that size whose pixels paint() sets the first time anything reads or changes
    // them: the game draws its icons from code, and a session shows only a few of them. With keep,
    // the name and size stand for the pixels in every run of this build, and a painting kept from an
    // earlier run (kept_paintings.h) takes the place of paint().
    static std::shared_ptr<Texture> Painted(int width, int height, std::function<void(Texture&)> paint,
                                            const std::string& name = "", bool keep = false);
    // A 1x1 white texture shared by everything drawn without a texture.
    static const std::shared_ptr<Texture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const {  // RGBA8, bottom row first
        PaintNow();
        return pixels_;
    }
    bool painted() const { return !painter_; }  // the pixels are in memory
    // Lets the pixels of a painted texture go while they are still the painter's own: the renderer
    // does once the driver holds its copy, and reading them again paints them again. Any other
    // texture, or one changed since its painting, keeps its pixels.
    void ReleasePixels() const;
    glm::u8vec4 GetPixel(int x, int y) const;                       // transparent black outside

    // Copies a w x h block of RGBA8 pixels to (x, y); the parts outside the texture are dropped.
    // Rows come bottom first unless rowsTopDown (as font rasterizers and image files give them).
    void SetPixels(int x, int y, int w, int h, const uint8_t* rgba, bool rowsTopDown = false);
    // The same for one-channel coverage (glyph bitmaps): each pixel becomes white with that alpha.
    void SetPixelsFromAlpha(int x, int y, int w, int h, const uint8_t* alpha, bool rowsTopDown = false);
    void Fill(glm::u8vec4 color);
    // New size, every pixel cleared to fill.
    void Resize(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

    std::string name;
    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;

    // Renderer side: what changed since the last upload.
    uint64_t version() const { return version_; }
    bool sizeChanged() const { return sizeChanged_; }
    const Rect& dirtyRect() const { return dirty_; }  // pixels; empty when nothing changed
    void MarkUploaded() const;
    std::shared_ptr<GpuTexture>& gpu() const { return gpu_; }

private:
    void Touch(int x, int y, int w, int h);
    void PaintNow() const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    mutable bool sizeChanged_ = true;
    mutable Rect dirty_;
    mutable std::shared_ptr<GpuTexture> gpu_;
    mutable std::function<void(Texture&)> painter_;
    bool keep_ = false;
    mutable std::function<void(Texture&)> repaint_;  // the painter, while the pixels are its own
};

}  // namespace engine
