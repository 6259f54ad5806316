// A sprite: a texture and the part of it an image shows.
#pragma once

#include <memory>

#include "engine/core/math/Vec.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;  ///< null: the image draws its colour alone
    /// The part shown, in texture pixels from the top-left corner; a width or height of 0
    /// or less shows the whole texture.
    int x = 0, y = 0, width = 0, height = 0;

    Sprite() = default;
    Sprite(std::shared_ptr<Texture> t) : texture(std::move(t)) {}  // NOLINT: a whole texture
    Sprite(std::shared_ptr<Texture> t, int x_, int y_, int w, int h)
        : texture(std::move(t)), x(x_), y(y_), width(w), height(h) {}

    explicit operator bool() const { return bool(texture); }
    /// uv of the top-left and bottom-right corners of the part shown.
    void uv(Vec2& uv0, Vec2& uv1) const {
        if (!texture || width <= 0 || height <= 0) {
            uv0 = {0, 0};
            uv1 = {1, 1};
            return;
        }
        const float tw = float(texture->width()), th = float(texture->height());
        uv0 = {float(x) / tw, float(y) / th};
        uv1 = {float(x + width) / tw, float(y + height) / th};
    }
};

}  // namespace engine
