// A kinematic body's velocities as Bullet works them out before each step, from where the body
// stood after the last one and where it stands now, kept with the poses they came from. A body
// that code places once a frame stands still through the frame's second step, and a soldier
// standing still does so for many: the same poses give the same velocities, read back rather
// than worked out again. Internal to engine/physics.
#pragma once

class btRigidBody;

namespace engine {

class KinematicVelocity {
public:
    /// btRigidBody::saveKinematicState(timeStep) for `body`, to the bit: its velocities and
    /// their interpolated copies from its two poses, after which both poses are the same.
    void save(btRigidBody& body, float timeStep);

private:
    bool held_ = false;  ///< the fields below hold a result of Bullet's
    float step_ = 0;
    float from_[16] = {}, to_[16] = {};  ///< its poses then (interpolation, world)
    float linear_[4] = {}, angular_[4] = {};
    float linearCopy_[4] = {}, angularCopy_[4] = {};  ///< their interpolated copies
};

}  // namespace engine
