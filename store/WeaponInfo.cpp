/*
 * Glides three fill bars towards the target values of the weapon index in
 * WeaponUpdate::CounterForWeapon, which update() reads afresh on each call. update() chooses the
 * target array and the step; move() shifts one bar and raises the class-wide Up or Down flag.
 * Nothing here lowers the flags again.
 */
#include "store/WeaponInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "store/WeaponUpdate.h"

namespace game {

engine::ClassWide<bool> WeaponInfo::Up{false};
engine::ClassWide<bool> WeaponInfo::Down{false};

std::vector<float>& WeaponInfo::range(int k) {
    std::vector<float>* ranges[kWeapons] = {
        &Weapon1Range,  &Weapon2Range,  &Weapon3Range,  &Weapon4Range,  &Weapon5Range,
        &Weapon6Range,  &Weapon7Range,  &Weapon8Range,  &Weapon9Range,  &Weapon10Range,
        &Weapon11Range, &Weapon12Range, &Weapon13Range, &Weapon14Range,
    };
    // The index is not checked here; callers keep k in 0..13, as update() does.
    return *ranges[k];
}

void WeaponInfo::update() {
    const int k = WeaponUpdate::CounterForWeapon;
    if (k < 0 || k >= kWeapons) return;  // no weapon of the screen: the bars hold
    const std::vector<float>& targets = range(k);
    if (targets.size() < size_t(kBars) && !warned_[size_t(k)]) {
        warned_[size_t(k)] = true;
        log().warning("stat bars: Weapon{0}Range has {1} of {2} values; its other bars hold", k + 1,
                      targets.size(), kBars);
    }
    float step = 1;  // a whole bar: with no positive time the bars land at once
    if (time > 0 && std::isfinite(time)) {
        // With time 2, a frame of 0.02 s gives a step of 0.01 of a bar.
        step = engine::Component::time().deltaTime() / time;
    } else if (!warnedTime_) {
        warnedTime_ = true;
        log().warning("stat bars: time {0} is not a positive duration; the bars jump", time);
    }
    engine::Image* bars[kBars] = {Bar1.get(), Bar2.get(), Bar3.get()};
    for (size_t i = 0; i < size_t(kBars) && i < targets.size(); ++i)
        if (bars[i]) move(*bars[i], std::clamp(targets[i], 0.0f, 1.0f), step);
}

void WeaponInfo::move(engine::Image& bar, float target, float step) {
    float& f = bar.fillAmount;
    // The min and max below land exactly on the target, so this equality comes true and the flags
    // are left alone from then on.
    if (f == target) return;
    if (f > target) {
        Down = true;
        f = std::max(f - step, target);
    }
    if (f < target) {
        Up = true;
        f = std::min(f + step, target);
    }
}

}  // namespace game
