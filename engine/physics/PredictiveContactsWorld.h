// Bullet's discrete dynamics world whose predictive contacts' pass skips the bodies no sweep
// can take. Bullet predicts the move of every awake dynamic body there, only to sweep those
// fast enough whose shape is convex; a body's compound (every body's shape here) never is, so
// the pass only resets its hit fraction. Internal to engine/physics.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

class PredictiveContactsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine
