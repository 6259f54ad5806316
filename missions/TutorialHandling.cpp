#include "missions/TutorialHandling.h"

namespace game {

engine::ClassWide<engine::Ref<TutorialHandling>> TutorialHandling::Instance;
engine::ClassWide<bool> TutorialHandling::OnlyOnce{false};

void TutorialHandling::reflect(engine::Reflector<TutorialHandling>& r) {
    using T = TutorialHandling;
    r.method("OnlyOnceTrue", &T::OnlyOnceTrue).method("OnlyOncetrue", &T::OnlyOncetrue);
}

void TutorialHandling::OnlyOnceTrue() {
    invoke("OnlyOncetrue", GameComplete ? kGateDelayComplete : kGateDelay);
}

}  // namespace game
