// World-space text (a 3D text mesh): a string laid out in the object's local XY plane,
// readable from its -Z side, drawn by the renderer's world pass with the font atlas.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Camera;
class Font;
class UiSystem;
class WorldDrawList;

class TextMesh : public Behaviour<TextMesh> {
public:
    std::string text;
    std::shared_ptr<Font> font;                    ///< null: the UI's default font stack
    int fontSize = 48;                             ///< pixels per em the glyphs are rendered at
    float characterSize = 0.5f;                    ///< scene units per em
    TextAnchor anchor = TextAnchor::MiddleCenter;  ///< which point of the text the origin is
    float lineSpacing = 1;
    Color color = Color::white();

    static void reflect(Reflector<TextMesh>& r) { r.field("text", &TextMesh::text); }
    void onEnable() override;
    void onDisable() override;

    /// Adds the text's triangles for a camera; skipped when the camera does not draw this
    /// object's layer.
    void draw(WorldDrawList& out, const Camera& camera, UiSystem& ui);
    const TextLayoutResult& layout() const { return layout_; }

private:
    TextLayoutResult layout_;
};

}  // namespace engine
