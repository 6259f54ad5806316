// The alternative first-person body: walks, runs, crouches, jumps and climbs ladders on its
// character controller, takes fall damage, keeps hit points with regeneration, a health text
// and a pain flash, and leaves its corpse when it dies. It reads the touch controls' axes
// "Horizontal" and "Vertical" and buttons "Crouch", "Jump" and "Fire2" (run).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class RawImage;
class Text;
class Transform;
}  // namespace engine

namespace game {

class playerrotate;
class weaponselector;

class playercontroller : public engine::Behaviour<playercontroller> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr std::string_view kHorizontal = "Horizontal", kVertical = "Vertical";
    static constexpr std::string_view kCrouch = "Crouch", kJump = "Jump", kRun = "Fire2";
    static constexpr float kHeadroom = 2.2f;        ///< m above the body a crouch toggle needs
    static constexpr float kFlashHitPoints = 1000;  ///< hit points of a clear pain flash
    static constexpr float kFlashFade = 0.5f;       ///< s
    static constexpr float kCameraFollow = 4;       ///< camera height interpolation per second
    static constexpr float kLandSoundGap = 0.8f;    ///< s between landing sounds
    static constexpr float kMoving = 0.1f;          ///< speed share below which it stands
    static constexpr float kLadderReach = 0.05f;    ///< m off the ladder line it is pulled back

    bool respondstoInput = true;
    engine::Ref<engine::GameObject> mycamera;    ///< its yaw gives the walking directions
    engine::Ref<engine::GameObject> reference;   ///< made on wake; carries the walking yaw
    float jumpHeight = 2;                        ///< m/s up given by a jump
    float jumpinterval = 1.5f, nextjump = 1.2f;  ///< s
    float maxhitpoints = 1000, hitpoints = 1000, regen = 100;  ///< regen per second
    engine::Ref<engine::Text> healthtext;
    std::vector<Clip> hurtsounds;  ///< at least 2: entry 0 is the last one played
    engine::Ref<engine::RawImage> painflashtexture;
    engine::Ref<engine::GameObject> recoilCamera;  ///< its camerarotate takes the damage kick
    float gravity = 20;                            ///< m/s² while airborne
    float speed = 0, normalspeed = 4, runspeed = 8, crouchspeed = 1;  ///< m/s
    bool crouching = false;
    float normalHeight = 2, crouchHeight = 1;                    ///< m of the controller
    float camerahighposition = 1.75f, cameralowposition = 0.9f;  ///< m, camera local y
    float cameranextposition = 0, cameranewpositionY = 0;
    engine::Vec3 cameranewposition;
    float dampTime = 2;  ///< s of the animators' "speed" damping
    engine::Vec3 forward{0, 0, 1}, right, targetDirection, targetVelocity, moveDirection;
    engine::Vec3 localvelocity;
    bool climbladder = false, canclimb = true;
    engine::Vec3 ladderposition, ladderforward, climbdirection;  ///< set by a ladder volume
    float climbspeed = 2;                                        ///< m/s
    engine::Vec3 addVector;
    bool running = false, canrun = true, canrun2 = true;
    engine::Ref<engine::AudioSource> myAudioSource, myAudioSource2;
    Clip walkloop, runloop, crouchloop, climbloop, jumpclip, landclip;
    float falldamage = 0, falltreshold = 2, airTime = 0;  ///< per second of air; s; s
    bool prevGrounded = false;
    engine::Ref<engine::GameObject> Deadplayer;  ///< corpse template
    engine::Ref<engine::GameObject> weaponroot, head;
    uint32_t mask = 1;  ///< layers of the headroom ray
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<playerrotate> rotatescript;
    engine::Ref<weaponselector> inventory;
    engine::Ref<engine::Animator> weaponanimator, headanimator;
    float nextcheck = 0;  ///< s, game clock

    static void reflect(engine::Reflector<playercontroller>& r);

    void awake() override;
    void start() override;
    void update() override;

    void Damage(float damage);
    void crouchcheck();

private:
    void climb(float v);
    void walk(float h, float v, bool isGrounded);
    void groundedStep(float h, float v);
    void footsteps();
    void die();
    void followCameraHeight(float dt);
    void animate(bool isGrounded);
    void landAndTakeOff(bool isGrounded);
    void hud(float dt);
    void setGait();
    /// The controller's height and centre for the stance; changed only when they differ.
    void fitController();
    void playFootstepLoop(const Clip& clip);

    engine::Ref<engine::GameObject> mainCamera_;
    bool dead_ = false;
};

}  // namespace game
