#include "missions/TutorialHandling.h"

namespace game {

engine::ClassWide<engine::Ref<TutorialHandling>> TutorialHandling::Instance;
engine::ClassWide<bool> TutorialHandling::OnlyOnce{false};

void TutorialHandling::reflect(engine::Reflector<TutorialHandling>& r) {
    using T = TutorialHandling;
    r.method("OnlyOnceTrue", &T::OnlyOnceTrue).method(kOnlyOncetrueName, &T::OnlyOncetrue);
}

void TutorialHandling::OnlyOnceTrue() {
    invoke(kOnlyOncetrueName, GameComplete ? kGateDelayComplete : kGateDelay);
}

}  // namespace game
