/*
 * Draws a string as quads in the object's local plane. Enabling registers the mesh with the
 * UiSystem; each draw lays the text out afresh in pixels through the system's TextLayout, scales
 * it to scene units and transforms it to world space.
 */
#include "engine/ui/TextMesh.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TextMesh::onEnable() {
    if (auto* ui = engine().system<UiSystem>()) ui->addTextMesh(*this);
}

void TextMesh::onDisable() {
    if (auto* ui = engine().system<UiSystem>()) ui->removeTextMesh(*this);
}

void TextMesh::draw(WorldDrawList& out, const Camera& camera, UiSystem& ui) {
    if (text.empty() || !(camera.cullingMask & (1u << gameObject().layer()))) return;
    Font& f = font ? *font : ui.defaultFont();
    TextStyle style;
    style.fontSize = float(fontSize);
    style.alignment = anchor;
    style.lineSpacing = lineSpacing;
    style.horizontalOverflow = HorizontalOverflow::Overflow;
    style.verticalOverflow = VerticalOverflow::Overflow;
    // In an empty rect at the origin the alignment acts as a pivot: MiddleCenter puts half the
    // text on each side of 0.
    ui.textLayout().layout(f, text, Rect{0, 0, 0, 0}, style, layout_);
    // Clamped as in layout, so the em matches the size used: 48 px at characterSize 0.5 gives 0.5
    // / 48.
    const float k = characterSize / float(Font::clampSize(fontSize));  // scene units per pixel
    const Mat4 m = transform().localToWorldMatrix();
    const auto& pages = f.pages();
    out.breakBatch();
    for (const GlyphQuad& q : layout_.quads) {
        if (size_t(q.page) >= pages.size()) continue;
        const Vec3 corners[4] = {
            m.transformPoint({q.p0.x * k, q.p1.y * k, 0}),
            m.transformPoint({q.p1.x * k, q.p1.y * k, 0}),
            m.transformPoint({q.p1.x * k, q.p0.y * k, 0}),
            m.transformPoint({q.p0.x * k, q.p0.y * k, 0}),
        };
        out.addQuad(pages[size_t(q.page)], corners, q.uv0, q.uv1, color);
    }
}

}  // namespace engine
