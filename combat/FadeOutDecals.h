// The bullet mark on a pooled mark entry (the entry's first child): fully visible for
// markDuration seconds, then it fades out in a second, and markDuration seconds after the
// fade began the entry goes back to the pool.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Renderable;
class Time;
}  // namespace engine

namespace game {

class FadeOutDecals : public engine::Behaviour<FadeOutDecals> {
public:
    float startTime = 0;    ///< s, game clock: when the fade begins
    int markDuration = 10;  ///< s visible, and s from the fade's start to the return
    engine::Ref<engine::Renderable> RendererComponent;
    engine::Color tempColor;
    engine::Ref<engine::GameObject> parentObj;  ///< the pooled entry holding the mark
    engine::Ref<engine::GameObject> myTransform;

    static void reflect(engine::Reflector<FadeOutDecals>& r);

    void awake() override;
    void update() override;
    /// The mark was just placed: opaque again, and its clock starts.
    void InitializeDecal();

private:
    /// The engine's clock, kept at awake: every live mark reads it each frame, most of them
    /// only to find there is nothing to do yet.
    const engine::Time* clock_ = nullptr;
};

}  // namespace game
