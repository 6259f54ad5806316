// The upgrade screen's three stat bars: each glides towards the designer's value for the
// upgrade weapon on show at a fixed speed, so a change of weapon turns them where they are.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Image;
}

namespace game {

class WeaponInfo : public engine::Behaviour<WeaponInfo> {
public:
    static constexpr int kWeapons = 14;  ///< target arrays; the upgrade screen uses 0..10
    static constexpr int kBars = 3;

    engine::Ref<engine::Image> Bar1, Bar2, Bar3;  ///< filled images; fill 0..1 is the value
    float time = 1;                     ///< s to cross a whole bar [> 0; 0 or less: the bars jump]
    static engine::ClassWide<bool> Up;  ///< raised whenever a bar moves up
    static engine::ClassWide<bool> Down;  ///< raised whenever a bar moves down
    // The bars' targets per upgrade weapon: entries 0, 1, 2 for Bar1, Bar2, Bar3.
    std::vector<float> Weapon1Range, Weapon2Range, Weapon3Range, Weapon4Range, Weapon5Range,
        Weapon6Range, Weapon7Range, Weapon8Range, Weapon9Range, Weapon10Range, Weapon11Range,
        Weapon12Range, Weapon13Range, Weapon14Range;

    void update() override;

    /// The target array of upgrade weapon `k` (0..13).
    std::vector<float>& range(int k);

private:
    void move(engine::Image& bar, float target, float step);

    std::array<bool, kWeapons> warned_{};  ///< arrays already reported short
    bool warnedTime_ = false;
};

}  // namespace game
