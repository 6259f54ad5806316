/*
 * Keeps the main colour in its own field and other named colours in a map, so "_Color" is handled
 * before each map access that takes a name.
 */
#include "engine/render/Material.h"

namespace engine {

Color Material::getColor(std::string_view n) const {
    if (n == kColor) return color;
    auto it = colors_.find(n);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::setColor(std::string_view n, const Color& c) {
    if (n == kColor) {
        color = c;
        return;
    }
    auto it = colors_.find(n);
    if (it == colors_.end())
        colors_.emplace(std::string(n), c);
    else
        it->second = c;
}

bool Material::hasColor(std::string_view n) const {
    return n == kColor || colors_.find(n) != colors_.end();
}

Color Material::drawColor() const {
    auto it = colors_.find(kTintColor);
    // Channels multiply: alpha 1 with a tint alpha of 0.25 draws at 0.25.
    return it == colors_.end() ? color : color * it->second;
}

}  // namespace engine
