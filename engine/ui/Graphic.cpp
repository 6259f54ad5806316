/*
 * Computes a cross-fade on demand: starting one stores its two alphas, clock and start time, and
 * each read interpolates from the current time, so nothing needs a per-frame update.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

double Graphic::now() const {
    if (!gameObject().engine()) return 0;
    const Time& t = time();
    return fadeUnscaled_ ? t.unscaledTimeAsDouble() : t.timeAsDouble();
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (!std::isfinite(alpha)) {
        log().warning("crossFadeAlpha on '{0}': alpha is not a number; ignored",
                      gameObject().name());
        return;
    }
    // Read before the clock flag changes: fadeAlpha() calls now(), which would otherwise compare
    // the new clock with the old fade's start time.
    const float from = fadeAlpha();
    fadeUnscaled_ = ignoreTimeScale;
    fadeFrom_ = from;
    fadeTo_ = std::clamp(alpha, 0.f, 1.f);
    fadeStart_ = now();
    fadeDuration_ = std::isfinite(duration) ? std::max(duration, 0.f) : 0;
}

float Graphic::fadeAlpha() const {
    if (fadeDuration_ <= 0) return fadeTo_;
    const double t = (now() - fadeStart_) / fadeDuration_;
    if (t >= 1) return fadeTo_;
    return fadeFrom_ + (fadeTo_ - fadeFrom_) * float(std::max(t, 0.0));
}

}  // namespace engine
