// The counter on the head-shot splash: while the splash shows it counts 1, 2, 3 ... a number a
// frame, shows a bullet hole at 10, 20 and 30, stops at 35 and hides the splash 0.5 s later.
// Every frame starts one more counting routine; all of them share `i` and `RunLoop`.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class TextIncrementer : public engine::Behaviour<TextIncrementer> {
public:
    static constexpr int kStopAt = 35;         ///< the last number shown
    static constexpr int kHoleEvery = 10;      ///< a hole at 10, 20, 30
    static constexpr float kHideDelay = 0.5f;  ///< s from the stop to the hidden splash

    static engine::ClassWide<engine::Ref<TextIncrementer>> Instance;

    /// The holes shown at 10, 20 and 30 (three at least; a shorter list shows what it has).
    std::vector<engine::Ref<engine::GameObject>> BulletHolesObjs;
    bool RunLoop = true;  ///< counting allowed
    int i = 0;            ///< the number shown

    static void reflect(engine::Reflector<TextIncrementer>& r);

    void awake() override { Instance = this; }
    void start() override;
    void update() override;
    /// Hides every bullet hole and re-arms the count; live routines carry on from `i`.
    void Reset();
    /// Hides the splash (the counter's parent).
    void DeactiveHeadShootObj();

private:
    engine::Routine count();
    void show();

    engine::Ref<engine::Text> text_;
};

}  // namespace game
