// An RGBA8 image in memory that the renderer uploads to the GPU when it is first drawn or
// after it changed. Fonts, sprites, render targets and generated images all use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;
class Resources;

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    static constexpr int kMaxSize = 8192;  ///< pixels per side

    /// A width x height image filled with `rgba` (0xRRGGBBAA); sizes are clamped to
    /// 1..kMaxSize, so a zero-size request gives a 1x1 image rather than nothing.
    Texture(int width, int height, uint32_t rgba = 0xffffffffu);
    virtual ~Texture() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Row-major from the top row, 4 bytes a pixel (R, G, B, A). Empty for render targets,
    /// whose pixels live on the GPU only.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& editPixels() {  ///< marks the whole image changed
        ++version_;
        return pixels_;
    }
    /// Pixels outside the image are ignored on write and read as 0.
    void setPixel(int x, int y, uint32_t rgba);
    uint32_t pixel(int x, int y) const;

    FilterMode filter() const { return filter_; }
    void setFilter(FilterMode f) {
        if (f != filter_) {
            filter_ = f;
            ++version_;
        }
    }
    /// Grows with every change; the renderer re-uploads when it differs from what it has.
    uint64_t version() const { return version_; }
    /// True for images a camera draws into (RenderTexture); the renderer keeps those on the
    /// GPU and never uploads pixels for them.
    bool isRenderTarget() const { return renderTarget_; }

    /// A 1x1 white image, shared: the fallback for a missing sprite. Never edit it.
    static std::shared_ptr<Texture> white();
    /// Decodes a PNG, JPEG, BMP or TGA file's bytes; null when they are not an image.
    static std::shared_ptr<Texture> decode(std::string_view bytes);
    /// An image resource by path (cached by Resources); a missing or undecodable file gives
    /// the shared white image and one log line.
    static std::shared_ptr<Texture> load(Resources& resources, Log& log, std::string_view path);

protected:
    struct RenderTargetTag {};
    /// A render target's size without CPU pixels.
    Texture(int width, int height, RenderTargetTag);
    void resizeTarget(int width, int height);

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    FilterMode filter_ = FilterMode::Bilinear;
    uint64_t version_ = 1;
    bool renderTarget_ = false;
};

}  // namespace engine
