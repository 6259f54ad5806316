/*
 * Keeps RGBA8 images in memory, creates them from a fill colour or from encoded file bytes, and
 * counts changes in a version number. Loading goes through the resource cache to the decoder and
 * falls back to one shared white image, so callers of load() get a texture even when the file is
 * unusable. Render targets have a size and a version but an empty pixel array, which the pixel
 * accessors check for.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

int clampSize(int s) {
    return std::clamp(s, 1, Texture::kMaxSize);
}

}  // namespace

Texture::Texture(int width, int height, uint32_t rgba)
    : width_(clampSize(width)), height_(clampSize(height)) {
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    // Shifts fix the byte order whatever the machine's endianness: 0x11223344 is stored as 11 22
    // 33 44.
    const uint8_t c[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8),
                          uint8_t(rgba)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(c, c + 4, pixels_.begin() + std::ptrdiff_t(i));
}

Texture::Texture(int width, int height, RenderTargetTag)
    : width_(clampSize(width)), height_(clampSize(height)), renderTarget_(true) {}

void Texture::resizeTarget(int width, int height) {
    width = clampSize(width);
    height = clampSize(height);
    // An unchanged size keeps the version, so repeated calls do not count as changes.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

void Texture::setPixel(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    // In a 4 pixel wide image (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
    ++version_;
}

uint32_t Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

std::shared_ptr<Texture> Texture::white() {
    static const std::shared_ptr<Texture> kWhite = std::make_shared<Texture>(1, 1);
    return kWhite;
}

std::shared_ptr<Texture> Texture::decode(std::string_view bytes) {
    // stb_image takes the length as an int, so larger inputs are refused before the cast.
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max())) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA output whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return nullptr;
    std::shared_ptr<Texture> t;
    // The constructor clamps sizes, so without this check a 9000 pixel wide image would get a
    // buffer for 8192 and the copy would run past its end.
    if (w >= 1 && h >= 1 && w <= kMaxSize && h <= kMaxSize) {
        t = std::make_shared<Texture>(w, h);
        std::copy(data, data + size_t(w) * size_t(h) * 4, t->editPixels().begin());
    }
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::load(Resources& resources, Log& log, std::string_view path) {
    auto t = resources.loadCached<Texture>(path, [](const std::string& b) { return decode(b); });
    if (t) return t;
    log.warning("texture '{0}' is missing or not an image; drawing it white", path);
    return white();
}

}  // namespace engine
