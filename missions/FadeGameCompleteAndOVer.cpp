/*
 * Spends a fade budget frame by frame and adds the same amount to a canvas group's alpha.
 */
#include "missions/FadeGameCompleteAndOVer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void FadeGameCompleteAndOVer::reflect(engine::Reflector<FadeGameCompleteAndOVer>& r) {
    r.field("Speed", &FadeGameCompleteAndOVer::Speed).field("time", &FadeGameCompleteAndOVer::time);
}

void FadeGameCompleteAndOVer::update() {
    // Looked up once, so a missing group is logged once and not on each frame.
    if (!lookedUp_) {
        lookedUp_ = true;
        group_ = getComponent<engine::CanvasGroup>();
        if (!group_)
            log().warning("FadeGameCompleteAndOVer '{0}': no canvas group to fade",
                          gameObject().name());
    }
    if (time <= 0) return;
    const float step = Speed * engine().time().unscaledDeltaTime();
    // Spent even without a group. Speed 2 and time 1 end the fade after 0.5 s.
    time -= step;
    if (engine::CanvasGroup* group = group_.get())
        group->alpha = std::clamp(group->alpha + step, 0.f, 1.f);
}

}  // namespace game
