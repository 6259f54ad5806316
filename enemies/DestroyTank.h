// The wreck of a destroyable vehicle or gun: the player's weapons destroy it once, for its
// points, its HUD marker and its wrecked model, thrown up by the blast when it has
// BlastForce; an escaping vehicle leaves by DeactiveTank. A vehicle that is destroyed no longer
// escapes, and one that escaped is not destroyed afterwards.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class DestroyTank : public engine::Behaviour<DestroyTank> {
public:
    static constexpr float kThrowForce = 350;     ///< N up on the thrown wreck parts
    static constexpr float kDeactiveDelay = 6;    ///< s from a thrown wreck to its removal
    static constexpr float kFireRemoveDelay = 3;  ///< s after that the fire goes

    engine::Ref<engine::GameObject> DestroyBody;      ///< the wreck
    engine::Ref<engine::GameObject> DestroyedTurret;  ///< the wrecked turret part; optional
    engine::Ref<engine::GameObject> Fire;             ///< wreck fire; optional
    engine::Ref<engine::GameObject> HUD;              ///< the HUD marker's object; optional
    std::vector<engine::Ref<engine::GameObject>> OriginalCarBodyParts;  ///< hidden at the end
    bool BlastForce = false;  ///< throw the wreck parts up

    static void reflect(engine::Reflector<DestroyTank>& r);
    /// Scores the vehicle and swaps in its wreck. A wreck is destroyed once: later hits on it
    /// neither score nor swap again.
    void DestroyedTank();
    /// The vehicle got away (the escape zone): the mission bar drains by the zone's amount (at
    /// 0 or below the level is lost, otherwise the spawner sends the next car) and the body
    /// parts are hidden. Once; a destroyed vehicle does not escape.
    void DeactiveTank();
    /// Removes a thrown wreck: the fire goes a little later.
    void DeactiveObj();
    bool destroyed() const { return destroyed_; }
    bool escaped() const { return escaped_; }

private:
    void hideBody();
    void throwUp(engine::GameObject& part, bool push);

    bool destroyed_ = false;
    bool escaped_ = false;
};

}  // namespace game
