// Fits the attachments bought on the upgrade screen to the player's weapons in a mission,
// 0.2 s after the scene starts: the bought parts shown, the standard ones hidden, and the
// magazine of a weapon whose extended clip was bought.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "store/StoreNames.h"

namespace game {

class WeaponUpdateInScene : public engine::Behaviour<WeaponUpdateInScene> {
public:
    using Objects = std::vector<engine::Ref<engine::GameObject>>;
    static constexpr float kFitDelay = 0.2f;  ///< s after start

    /// The player's weapons by upgrade weapon index (each with a WeaponBehavior); its length
    /// bounds the fitting.
    Objects Weapons;
    Objects Muzzle, Grip, Clip, Sight;  ///< attachment objects by index
    /// The standard parts, shown while their kind is not fitted; entries may be unassigned.
    Objects DeactiveMuzzle, DeactiveGrip, DeactiveClip, DeactiveSight;

    static void reflect(engine::Reflector<WeaponUpdateInScene>& r) {
        r.method(method::kUpdateWeapon, &WeaponUpdateInScene::UpdateWeapon);
    }

    void start() override;
    /// Fits every bought attachment on every weapon of the arrays.
    void UpdateWeapon();

    /// The extended clip's size of upgrade weapon `i`, or 0 when its clip changes only the
    /// look.
    static int extendedClip(int i);

private:
    void fit(const Objects& parts, const Objects& defaults, const std::string& key, int i);
    void magazine(int i, int size);
    engine::GameObject* at(const Objects& list, int i);
};

}  // namespace game
