/*
 * Fades a bullet mark and hands its entry back to the object pool. Waking caches the clock, the
 * renderer and the parent entry; InitializeDecal then has to run at each placement to restore the
 * alpha and set when fading begins, and the frame update does the rest from those values.
 */
#include "combat/FadeOutDecals.h"

#include <algorithm>

#include "combat/YoltObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace game {

void FadeOutDecals::reflect(engine::Reflector<FadeOutDecals>& r) {
    r.field("markDuration", &FadeOutDecals::markDuration)
        .method("InitializeDecal", &FadeOutDecals::InitializeDecal);
}

void FadeOutDecals::awake() {
    clock_ = &time();
    myTransform = &gameObject();
    RendererComponent = gameObject().getComponent<engine::Renderable>();
    parentObj = gameObject().parent();
}

void FadeOutDecals::InitializeDecal() {
    startTime = time().time() + float(markDuration);
    if (engine::Renderable* r = RendererComponent.get()) {
        tempColor = r->material().color;
        tempColor.a = 1;
        r->material().color = tempColor;
    }
}

void FadeOutDecals::update() {
    const engine::Time& clock = *clock_;
    const float now = clock.time();
    if (now <= startTime) return;
    if (tempColor.a > 0)
        if (engine::Renderable* r = RendererComponent.get()) {
            // Losing the frame time each frame takes alpha from 1 to 0 in one second; the clamp
            // ends on exactly 0, which skips this branch afterwards.
            tempColor.a = std::max(0.f, tempColor.a - clock.deltaTime());
            r->material().color = tempColor;
        }
    // With 10 s, fading starts at 10 s and the entry returns after 20 s.
    if (now - startTime > float(markDuration)) {
        // A mark without a parent is its own entry.
        engine::GameObject* holder = parentObj ? parentObj.get() : &gameObject();
        if (YoltObjectPool* pool = YoltObjectPool::instance.get())
            holder->setParent(&pool->gameObject());
        holder->setActive(false);
    }
}

}  // namespace game
