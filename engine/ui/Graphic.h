// Base of everything a canvas draws (images, raw images, texts): a colour, whether pointers
// hit it, and an alpha cross-fade over time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

class DrawList2D;
class UiSystem;

/// What a graphic needs to draw itself this frame.
struct GraphicDraw {
    DrawList2D& out;
    UiSystem& ui;
    Rect rect;    ///< the element's rect, pixels
    Color tint;   ///< canvas-group alpha, control state and cross-fade, to multiply
    float scale;  ///< pixels per canvas unit (canvas scale times the objects' scale)
};

class Graphic : public Behaviour<Graphic> {
public:
    Color color = Color::white();
    bool raycastTarget = true;  ///< pointers hit it (even when it is fully transparent)

    static void reflect(Reflector<Graphic>& r) {
        r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }

    /// Fades the drawn alpha multiplier from its current value to `alpha` over `duration`
    /// seconds of game time (or unscaled time); 0 or less sets it at once.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// The cross-fade multiplier now (1 when none was started).
    float fadeAlpha() const;

    /// Adds this graphic's triangles. Graphic itself draws nothing.
    virtual void draw(const GraphicDraw&) {}

    /// The rect in screen pixels from the last UI layout pass.
    const Rect& screenRect() const { return screenRect_; }

private:
    friend class UiSystem;
    double now() const;

    float fadeFrom_ = 1, fadeTo_ = 1;
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
    bool fadeUnscaled_ = false;
    Color stateTint_ = Color::white();  ///< set by the control that targets this graphic
    Rect screenRect_;
};

}  // namespace engine
