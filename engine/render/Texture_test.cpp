/*
 * Checks textures from construction to loading: size clamping, pixel access, version changes,
 * render targets, decoding and the white fallback. The images are encoded to PNG in memory, so no
 * image files need to be kept beside the tests; the loading test writes its own to a temporary
 * folder and removes it at the end.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Encodes RGBA bytes as a PNG. The writer hands its output to the callback, which appends it to
// the string passed as ctx; the last argument is the row stride, w * 4 bytes.
std::string pngBytes(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

TEST(Texture, SizesAreClampedAndFilled) {
    struct Case {
        int w, h, wantW, wantH;
    };
    // Covers zero, negative, oversized and ordinary sizes, with each side clamped on its own: -5 x
    // 3 becomes 1 x 3.
    for (const Case& c : {Case{0, 0, 1, 1}, Case{-5, 3, 1, 3},
                          Case{100000, 2, Texture::kMaxSize, 2}, Case{4, 2, 4, 2}}) {
        Texture t(c.w, c.h, 0x11223344u);
        EXPECT_EQ(t.width(), c.wantW);
        EXPECT_EQ(t.height(), c.wantH);
        EXPECT_EQ(t.pixels().size(), size_t(c.wantW) * size_t(c.wantH) * 4);
        // The last pixel shows that the fill reached the end of the buffer.
        EXPECT_EQ(t.pixel(t.width() - 1, t.height() - 1), 0x11223344u);
    }
}

TEST(Texture, PixelsOutsideAreIgnoredAndChangesBumpTheVersion) {
    Texture t(2, 2);
    const uint64_t v0 = t.version();
    t.setPixel(1, 0, 0xff0000ffu);
    EXPECT_EQ(t.pixel(1, 0), 0xff0000ffu);
    EXPECT_EQ(t.pixels()[4], 0xff);  // row-major from the top: (1, 0) is the second pixel
    EXPECT_GT(t.version(), v0);
    const uint64_t v1 = t.version();
    // Writes just past the right edge and just before the left one must leave the version alone,
    // or they would cause needless uploads.
    t.setPixel(2, 0, 0);
    t.setPixel(-1, 0, 0);
    EXPECT_EQ(t.version(), v1);
    EXPECT_EQ(t.pixel(5, 5), 0u);
    t.setFilter(FilterMode::Bilinear);  // already bilinear: no change
    EXPECT_EQ(t.version(), v1);
    t.setFilter(FilterMode::Point);
    EXPECT_GT(t.version(), v1);
    EXPECT_EQ(t.filter(), FilterMode::Point);
}

TEST(Texture, RenderTargetsKeepNoPixels) {
    // The zero width is clamped to 1, as for ordinary images.
    RenderTexture rt(0, 300);
    EXPECT_TRUE(rt.isRenderTarget());
    EXPECT_EQ(rt.width(), 1);
    EXPECT_EQ(rt.height(), 300);
    EXPECT_TRUE(rt.pixels().empty());
    EXPECT_EQ(rt.pixel(0, 0), 0u);
    const uint64_t v = rt.version();
    rt.resize(64, 64);
    EXPECT_GT(rt.version(), v);
    EXPECT_FALSE(Texture(1, 1).isRenderTarget());
}

TEST(Texture, DecodesImagesAndRefusesOtherBytes) {
    // Two pixels, opaque red and half transparent blue; alpha 128 reads back as 0x80.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    auto t = Texture::decode(pngBytes(2, 1, rgba));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(t->pixel(1, 0), 0x0000ff80u);
    EXPECT_FALSE(Texture::decode(""));
    EXPECT_FALSE(Texture::decode("not an image at all"));
}

TEST(Texture, MissingOrBrokenFilesLoadWhiteWithALogLine) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kestrel-texture-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    std::ofstream(dir / "sprites" / "good.png", std::ios::binary)
        << pngBytes(1, 1, {10, 20, 30, 255});
    std::ofstream(dir / "sprites" / "bad.png", std::ios::binary) << "garbage";
    Log log;
    log.setEcho(false);
    Resources res(log);
    res.setRoot(dir);

    auto good = Texture::load(res, log, "sprites/good.png");
    // 10, 20, 30, 255 are 0a, 14, 1e, ff in hexadecimal.
    EXPECT_EQ(good->pixel(0, 0), 0x0a141effu);
    EXPECT_EQ(Texture::load(res, log, "sprites/good.png"), good);  // cached
    // Three ways to fail: bytes that do not decode, a file that does not exist, and a path that
    // climbs out of the root.
    for (const char* path : {"sprites/bad.png", "sprites/none.png", "../escape.png"}) {
        // Emptied each time so that the message found below comes from this path and not the one
        // before.
        log.clear();
        // Compares pointers: the fallback must be the shared image itself, not another white one.
        EXPECT_EQ(Texture::load(res, log, path), Texture::white()) << path;
        EXPECT_TRUE(log.contains("drawing it white")) << path;
    }
    EXPECT_EQ(Texture::white()->pixel(0, 0), 0xffffffffu);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
