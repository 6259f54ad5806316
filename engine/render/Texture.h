// An RGBA8 image in memory that the renderer uploads to the GPU when it is first drawn or
// after it changed. Fonts, sprites, render targets and generated images all use it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    static constexpr int kMaxSize = 8192;  ///< pixels per side

    /// A width x height image filled with `rgba` (0xRRGGBBAA); sizes are clamped to
    /// 1..kMaxSize, so a zero-size request gives a 1x1 image rather than nothing.
    Texture(int width, int height, uint32_t rgba = 0xffffffffu);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Row-major from the top row, 4 bytes a pixel (R, G, B, A).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& editPixels() {  ///< marks the whole image changed
        ++version_;
        return pixels_;
    }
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

    /// A 1x1 white image, shared: the fallback for a missing sprite.
    static std::shared_ptr<Texture> white();

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    FilterMode filter_ = FilterMode::Bilinear;
    uint64_t version_ = 1;
};

}  // namespace engine
