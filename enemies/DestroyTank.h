// The wreck of a destroyable vehicle or gun: the player's weapons destroy it once, for its
// points, its HUD marker and its wrecked model. The vehicle count of the vehicle missions and
// the thrown-up parts come with the vehicles.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class DestroyTank : public engine::Behaviour<DestroyTank> {
public:
    engine::Ref<engine::GameObject> DestroyBody;      ///< the wreck
    engine::Ref<engine::GameObject> DestroyedTurret;  ///< the wrecked turret part; optional
    engine::Ref<engine::GameObject> Fire;             ///< wreck fire; optional
    engine::Ref<engine::GameObject> HUD;              ///< the HUD marker's object; optional
    std::vector<engine::Ref<engine::GameObject>> OriginalCarBodyParts;  ///< hidden at the end
    bool BlastForce = false;  ///< throw the wreck parts up

    static void reflect(engine::Reflector<DestroyTank>& r) {
        r.method("DestroyedTank", &DestroyTank::DestroyedTank);
    }
    /// Scores the vehicle and swaps in its wreck. A wreck is destroyed once: later hits on it
    /// neither score nor swap again.
    void DestroyedTank();
    bool destroyed() const { return destroyed_; }
    /// The vehicle got away (the escape zone): the mission bar drains by the zone's amount (at
    /// 0 or below the level is lost, otherwise the spawner sends the next car) and the body
    /// parts are hidden. A destroyed vehicle does not escape.
    void DeactiveTank();

private:
    bool destroyed_ = false;
};

}  // namespace game
