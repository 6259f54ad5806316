// Flies its object along a designer-drawn spline path at a steady speed on the game clock
// (so slow motion slows it): the action camera's fly-in. Under the stop rule, reaching the
// end tells the shooter of the action shot and switches the follower off.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SplinePath.h"

namespace game {

class PathFollower : public engine::Behaviour<PathFollower> {
public:
    engine::Ref<engine::SplinePath> pathCreator;  ///< the path; none: the follower stays put
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Stop;
    float speed = 5;              ///< units a second of game time
    float distanceTravelled = 0;  ///< units along the path

    static void reflect(engine::Reflector<PathFollower>& r) {
        r.field("speed", &PathFollower::speed)
            .field("distanceTravelled", &PathFollower::distanceTravelled);
    }

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    /// The path changed shape: go on from the point of it nearest to where the object is.
    void OnPathChanged();
};

}  // namespace game
