/*
 * Converts between the stored anchors, pivot, position and size and the forms callers use: corner
 * offsets, margins and a final pixel rect. The setters only rewrite the stored fields; resolve
 * computes the rect from them and stores nothing.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::setOffsets(Vec2 min, Vec2 max) {
    sizeDelta = max - min;
    // Inverts offsetMin: with a centred pivot, offsets (10, 20) and (-30, -40) give size (-40,
    // -60) and position (-10, -10).
    anchoredPosition = min + scale(sizeDelta, pivot);
}

void RectTransform::stretch(Vec2 marginMin, Vec2 marginMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    setOffsets(marginMin, -marginMax);
}

void RectTransform::place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    sizeDelta = size;
    anchoredPosition = position;
}

Rect RectTransform::resolve(const Rect& parent, Vec2 s, Vec2 localScale) const {
    const Vec2 psize = parent.size();
    Vec2 min = parent.min() + scale(anchorMin, psize) + scale(offsetMin(), s);
    Vec2 max = parent.min() + scale(anchorMax, psize) + scale(offsetMax(), s);
    if (localScale.x != 1 || localScale.y != 1) {
        // The pivot point stays fixed while both corners move away from or towards it.
        const Vec2 p = min + scale(max - min, pivot);
        min = p + scale(min - p, localScale);
        max = p + scale(max - p, localScale);
    }
    return Rect::fromMinMax(min, max);
}

}  // namespace engine
