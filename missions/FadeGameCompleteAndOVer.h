// The fader on the parent of a result panel: switched on at the end of a level, it raises the
// parent's canvas group alpha by Speed a second until its budget `time` is spent. It counts
// unscaled time, so a level that ends with time stopped still fades in.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class FadeGameCompleteAndOVer : public engine::Behaviour<FadeGameCompleteAndOVer> {
public:
    float Speed = 1;  ///< alpha a second
    float time = 1;   ///< the fade budget left (alpha), counted down

    static void reflect(engine::Reflector<FadeGameCompleteAndOVer>& r);

    void update() override;

private:
    engine::Ref<engine::CanvasGroup> group_;  ///< looked up on the first frame
    bool lookedUp_ = false;
};

}  // namespace game
