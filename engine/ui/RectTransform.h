// The placement of a UI element inside its parent's rectangle: anchors (fractions of the
// parent), a pivot, and offsets in canvas units that the canvas scale turns into pixels.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Behaviour<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent, bottom left of the anchor box
    Vec2 anchorMax{0.5f, 0.5f};  ///< fraction of the parent, top right of the anchor box
    Vec2 pivot{0.5f, 0.5f};      ///< fraction of this rect that anchoredPosition places
    Vec2 anchoredPosition;       ///< canvas units from the anchors' reference point to the pivot
    Vec2 sizeDelta{100, 100};    ///< canvas units added to the anchor box's size

    static void reflect(Reflector<RectTransform>& r);

    /// Bottom-left and top-right corners relative to the anchor box's corners, canvas units.
    Vec2 offsetMin() const { return anchoredPosition - scale(sizeDelta, pivot); }
    Vec2 offsetMax() const { return anchoredPosition + scale(sizeDelta, Vec2{1, 1} - pivot); }
    void setOffsetMin(Vec2 v) { setOffsets(v, offsetMax()); }
    void setOffsetMax(Vec2 v) { setOffsets(offsetMin(), v); }
    void setOffsets(Vec2 min, Vec2 max);

    /// Fills the parent, less the given margins (canvas units).
    void stretch(Vec2 marginMin = {}, Vec2 marginMax = {});
    /// A fixed-size box at one anchor point of the parent.
    void place(Vec2 anchor, Vec2 size, Vec2 position = {}, Vec2 pivotPoint = {0.5f, 0.5f});

    /// The rect in screen pixels from the last UI layout pass (zero before the first).
    const Rect& screenRect() const { return screenRect_; }

    /// This element's rect inside `parent` (pixels). `scale` is pixels per canvas unit on
    /// each axis; `localScale` (the object's transform scale) grows it about its pivot.
    Rect resolve(const Rect& parent, Vec2 scale, Vec2 localScale = {1, 1}) const;

private:
    friend class UiSystem;
    static Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    Rect screenRect_;
};

}  // namespace engine
