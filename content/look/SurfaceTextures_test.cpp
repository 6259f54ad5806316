// The generated surface images: each is kept once, tiles without a seam and is not flat.
#include "content/look/SurfaceTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace content::look {
namespace {

constexpr Pattern kAll[] = {Pattern::Metal,    Pattern::Wood,  Pattern::Planks,
                            Pattern::Concrete, Pattern::Dirt,  Pattern::Grass,
                            Pattern::Sand,     Pattern::Brick, Pattern::Asphalt};

int grey(const engine::Texture& t, int x, int y) {
    return t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
}

/// Mean step in grey between columns `a` and `b` (or rows, `across` false).
double step(const engine::Texture& t, int a, int b, bool across) {
    double sum = 0;
    for (int k = 0; k < kTextureSize; ++k)
        sum += across ? std::abs(grey(t, a, k) - grey(t, b, k))
                      : std::abs(grey(t, k, a) - grey(t, k, b));
    return sum / kTextureSize;
}

TEST(SurfaceTextures, EachPatternIsKeptOnceTilesWithoutASeamAndHasDetail) {
    engine::Log log;
    log.setEcho(false);
    engine::Resources resources(log);
    for (Pattern p : kAll) {
        SCOPED_TRACE(int(p));
        const auto tex = surfaceTexture(resources, p);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(surfaceTexture(resources, p), tex);
        // Across the tile's edge the image changes no more than between some neighbours inside
        // it (a mortar or plank seam may sit on the edge, as they do inside).
        for (bool across : {true, false}) {
            double inside = 0;
            for (int i = 0; i + 1 < kTextureSize; ++i)
                inside = std::max(inside, step(*tex, i, i + 1, across));
            EXPECT_LE(step(*tex, kTextureSize - 1, 0, across), inside + 1) << across;
        }
        int lo = 255, hi = 0;
        for (int y = 0; y < kTextureSize; y += 3)
            for (int x = 0; x < kTextureSize; x += 3) {
                lo = std::min(lo, grey(*tex, x, y));
                hi = std::max(hi, grey(*tex, x, y));
            }
        EXPECT_GT(hi - lo, 20);
    }
    EXPECT_NE(surfaceTexture(resources, Pattern::Grass), surfaceTexture(resources, Pattern::Sand));
}

}  // namespace
}  // namespace content::look
