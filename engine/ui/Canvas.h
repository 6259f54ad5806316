// A screen-space UI root: everything below it is laid out over the whole screen and drawn
// over the 3D view. Canvases draw in ascending sort order (hierarchy order on ties); the
// top-most one is hit first. Game code finds a canvas by its object's name and switches it
// with the enabled flag.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas : public Behaviour<Canvas> {
public:
    int sortOrder = 0;  ///< higher draws later, on top

    static void reflect(Reflector<Canvas>& r) { r.field("sortOrder", &Canvas::sortOrder); }
    void onEnable() override;
    void onDisable() override;

    /// Pixels per canvas unit, from the CanvasScaler on this object (1 without one), as of
    /// the last layout pass.
    float scaleFactor() const { return scaleFactor_; }
    /// Whether a canvas above this one owns it: nested canvases draw within their root, in
    /// hierarchy order (their own sort order is not used), and only while their root shows;
    /// a disabled nested canvas hides its part.
    bool isNested() const;

private:
    friend class UiSystem;
    float scaleFactor_ = 1;
};

}  // namespace engine
