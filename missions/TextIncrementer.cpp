#include "missions/TextIncrementer.h"

namespace game {

engine::ClassWide<engine::Ref<TextIncrementer>> TextIncrementer::Instance;

void TextIncrementer::Reset() {
    for (auto& hole : BulletHolesObjs)
        if (hole) hole->setActive(false);
    RunLoop = true;
    i = 0;
}

}  // namespace game
