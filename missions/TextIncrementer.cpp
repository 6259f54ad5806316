/*
 * Counts up on a Text component through routines that share i, switching on a bullet hole at every
 * tenth number. update starts a routine in each frame; it ends at once when RunLoop is false,
 * otherwise it sets i to 1 and adds one per frame. Reaching kStopAt clears RunLoop, so Reset must
 * run before another count.
 */
#include "missions/TextIncrementer.h"

#include <string>

#include "engine/ui/Text.h"

namespace game {

engine::ClassWide<engine::Ref<TextIncrementer>> TextIncrementer::Instance;

void TextIncrementer::reflect(engine::Reflector<TextIncrementer>& r) {
    r.method("Reset", &TextIncrementer::Reset)
        .method("DeactiveHeadShootObj", &TextIncrementer::DeactiveHeadShootObj)
        .field("i", &TextIncrementer::i)
        .field("RunLoop", &TextIncrementer::RunLoop);
}

void TextIncrementer::start() {
    Instance = this;
    text_ = getComponent<engine::Text>();
}

void TextIncrementer::update() {
    startRoutine(count());
}

void TextIncrementer::Reset() {
    for (auto& hole : BulletHolesObjs)
        if (hole) hole->setActive(false);
    RunLoop = true;
    i = 0;
}

void TextIncrementer::DeactiveHeadShootObj() {
    if (engine::GameObject* splash = gameObject().parent()) splash->setActive(false);
}

void TextIncrementer::show() {
    if (engine::Text* text = text_.get()) text->text = std::to_string(i);
    if (i % kHoleEvery == 0) {
        // 10 gives index 0 and 30 gives index 2; for 0 the subtraction wraps to the largest
        // size_t, which the size check rejects.
        const size_t hole = size_t(i / kHoleEvery) - 1;
        if (hole < BulletHolesObjs.size() && BulletHolesObjs[hole])
            BulletHolesObjs[hole]->setActive(true);
    }
}

engine::Routine TextIncrementer::count() {
    if (!RunLoop) co_return;
    i = 1;
    show();
    for (;;) {
        co_await engine::NextFrame{};
        // Tested before the increment, which then moves i past 35, so the other routines end at
        // their next resume without a second invoke.
        if (i == kStopAt) {
            RunLoop = false;
            invoke("DeactiveHeadShootObj", kHideDelay);
        }
        ++i;
        if (i > kStopAt) {
            if (!RunLoop) co_return;
            i = 1;
        }
        show();
    }
}

}  // namespace game
