#include "content/look/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace content::look {

namespace {

/// A lattice value in [0, 1] that repeats every `px` cells across and `py` down, so the image
/// tiles.
float lattice(int x, int y, int px, int py, uint32_t seed) {
    x = ((x % px) + px) % px;
    y = ((y % py) + py) % py;
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

/// Smooth value noise at (u, v) in [0, 1) of the image, `cx` lattice cells across and `cy`
/// down.
float valueNoise(float u, float v, int cx, int cy, uint32_t seed) {
    const float x = u * float(cx), y = v * float(cy);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, cx, cy, seed), b = lattice(x0 + 1, y0, cx, cy, seed);
    const float c = lattice(x0, y0 + 1, cx, cy, seed), d = lattice(x0 + 1, y0 + 1, cx, cy, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

/// Four octaves of value noise, in [0, 1].
float fractal(float u, float v, int cells, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o, cells *= 2, amp *= 0.5f) {
        sum += amp * valueNoise(u, v, cells, cells, seed + uint32_t(o));
        norm += amp;
    }
    return sum / norm;
}

/// Brightness 0..1 of `pattern` at (u, v).
float shade(Pattern pattern, float u, float v) {
    switch (pattern) {
        case Pattern::Metal:
            // Brushed: fine streaks along u over a faint mottle.
            return 0.82f + 0.1f * valueNoise(u, v, 2, 128, 3) + 0.08f * fractal(u, v, 4, 4);
        case Pattern::Wood: {
            // Grain rings stretched along u, wobbled by noise.
            const float ring = v * 14 + 2.5f * fractal(u, v, 4, 5);
            const float grain = 0.5f + 0.5f * std::sin(ring * 6.2831853f);
            return 0.7f + 0.2f * grain + 0.1f * valueNoise(u, v, 64, 64, 6);
        }
        case Pattern::Planks: {
            // Four boards across v with dark seams, each a little lighter or darker.
            const float board = v * 4;
            const int row = int(board);
            const float seam = std::min(board - float(row), 1 - (board - float(row)));
            const float ring = 0.5f + 0.5f * std::sin((v * 40 + 3 * fractal(u, v, 4, 7)) * 6.28f);
            const float tone = 0.85f + 0.1f * lattice(row, 0, 4, 1, 8);
            return seam < 0.03f ? 0.35f : tone * (0.8f + 0.2f * ring);
        }
        case Pattern::Concrete:
            return 0.72f + 0.2f * fractal(u, v, 8, 9) -
                   0.12f * std::max(0.f, fractal(u, v, 2, 10) - 0.6f);
        case Pattern::Dirt:
            return 0.55f + 0.45f * fractal(u, v, 16, 11);
        case Pattern::Grass:
            // Soft clumps with fine, short blades over them.
            return 0.62f + 0.22f * fractal(u, v, 8, 12) + 0.16f * valueNoise(u, v, 128, 64, 13);
        case Pattern::Sand:
            // Fine grain on low wind ripples.
            return 0.8f + 0.08f * std::sin((v * 9 + 0.6f * fractal(u, v, 4, 14)) * 6.2831853f) +
                   0.12f * valueNoise(u, v, 128, 128, 15);
        case Pattern::Brick: {
            const float cy = v * kBrickCourses;
            const int course = int(cy);
            const float cx = u * kBricksAcross + (course % 2 ? 0.5f : 0.f);
            const int brick = int(std::floor(cx));
            const float fy = cy - float(course), fx = cx - float(brick);
            // Mortar about 1 cm wide at this scale, lighter than the bricks.
            if (fy < 0.12f || fx < 0.03f) return 0.9f + 0.05f * valueNoise(u, v, 64, 64, 16);
            const float tone =
                0.7f + 0.15f * lattice(brick, course, kBricksAcross, kBrickCourses, 17);
            return tone + 0.12f * fractal(u, v, 16, 18) - 0.06f;
        }
        case Pattern::Asphalt:
            // Dark binder with light stones in it.
            return 0.5f + 0.12f * fractal(u, v, 8, 19) +
                   0.3f * std::max(0.f, valueNoise(u, v, 128, 128, 20) - 0.7f);
    }
    return 1;
}

const char* pathOf(Pattern p) {
    switch (p) {
        case Pattern::Metal:
            return "look/metal";
        case Pattern::Wood:
            return "look/wood";
        case Pattern::Planks:
            return "look/planks";
        case Pattern::Concrete:
            return "look/concrete";
        case Pattern::Dirt:
            return "look/dirt";
        case Pattern::Grass:
            return "look/grass";
        case Pattern::Sand:
            return "look/sand";
        case Pattern::Brick:
            return "look/brick";
        case Pattern::Asphalt:
            return "look/asphalt";
    }
    return "look/none";
}

}  // namespace

std::shared_ptr<engine::Texture> surfaceTexture(engine::Resources& resources, Pattern pattern) {
    const std::string path = pathOf(pattern);
    if (auto kept = resources.get<engine::Texture>(path)) return kept;
    auto tex = std::make_shared<engine::Texture>(kTextureSize, kTextureSize);
    std::vector<uint8_t>& px = tex->editPixels();
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            const float u = float(x) / kTextureSize, v = float(y) / kTextureSize;
            const auto g = uint8_t(std::clamp(shade(pattern, u, v), 0.f, 1.f) * 255 + 0.5f);
            uint8_t* p = &px[(size_t(y) * kTextureSize + size_t(x)) * 4];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    }
    resources.put(path, tex);
    return tex;
}

}  // namespace content::look
