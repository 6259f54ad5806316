// How a surface looks: a main colour, named colours ("_Color" is the main one, "_TintColor"
// tints particles and flashes), a texture with offset and scale, blending and lighting.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math/Vec.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kTintColor = "_TintColor";

    Material() = default;
    explicit Material(const Color& c, BlendMode b = BlendMode::Opaque) : color(c), blend(b) {}

    std::string name;
    Color color = Color::white();      ///< "_Color"
    std::shared_ptr<Texture> texture;  ///< null: white
    Vec2 textureOffset;                ///< in texture widths, added to the uv
    Vec2 textureScale = {1, 1};
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;  ///< false: drawn in its own colour, without lights or shadows

    /// "_Color" reads the main colour; other names read what was set, else white (the
    /// neutral tint).
    Color getColor(std::string_view name) const;
    /// "_Color" sets the main colour; other names are kept by name.
    void setColor(std::string_view name, const Color& c);
    bool hasColor(std::string_view name) const;
    /// What the renderer draws with: the main colour times the tint.
    Color drawColor() const;

private:
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
