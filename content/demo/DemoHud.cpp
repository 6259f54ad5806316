/*
 * Turns widget events and the clock into what the demo canvas shows. The event methods store their
 * value and rewrite the status line through show, while update drives the ring, bar and preview.
 */
#include "content/demo/DemoHud.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace content::demo {

namespace {
constexpr float kFadeSeconds = 1.5f;  ///< each way, for the preview image
}

void DemoHud::start() {
    show();
}

void DemoHud::update() {
    const float t = time().time();
    // At 5 s with a period of 4 this gives 0.25; a period of zero or less shows both full.
    const float f = ringPeriod > 0 ? std::fmod(t, ringPeriod) / ringPeriod : 1;
    if (engine::Image* r = ring.get()) r->fillAmount = f;
    if (engine::Image* b = bar.get()) b->fillAmount = f;
    fadeClock_ += time().deltaTime();
    if (engine::RawImage* p = preview.get(); p && fadeClock_ >= kFadeSeconds) {
        fadeClock_ = 0;
        // The first fade, down to 0.2, starts after 1.5 s; each later one reverses it as it ends,
        // about 3 s for a full cycle.
        p->crossFadeAlpha(fadingOut_ ? 0.2f : 1.f, kFadeSeconds, false);
        fadingOut_ = !fadingOut_;
    }
}

void DemoHud::Play() {
    ++presses;
    show();
}

void DemoHud::SetAim(float value) {
    aim_ = value;
    show();
}

void DemoHud::SetSound(bool on) {
    sound_ = on;
    show();
}

void DemoHud::show() {
    if (engine::Text* s = status.get())
        s->text = engine::format("Presses: {0}   Aim: {1:0.00}   Sound: {2}", presses, aim_,
                                 sound_ ? "on" : "off");
}

}  // namespace content::demo
