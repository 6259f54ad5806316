/*
 * Moves a character-controller body by one velocity, moveDirection, that update fills and spends
 * each frame. The camera's yaw gives the walking axes; then either climbing or walking writes
 * moveDirection, and on the ground walking also handles crouch, jump and footsteps. The move
 * follows, and landing is judged from the ground contact it leaves. Some state is a step behind:
 * footsteps use the speed chosen in an earlier frame, and localvelocity is read before the move.
 * Damage only lowers hit points; update turns zero or less into a corpse.
 */
#include "combat/playercontroller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/playerrotate.h"
#include "combat/weaponselector.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Vec3;

void playercontroller::reflect(engine::Reflector<playercontroller>& r) {
    r.method("Damage", &playercontroller::Damage)
        .method("crouchcheck", &playercontroller::crouchcheck)
        .field("hitpoints", &playercontroller::hitpoints)
        .field("crouching", &playercontroller::crouching)
        .field("running", &playercontroller::running)
        .field("climbladder", &playercontroller::climbladder)
        .field("airTime", &playercontroller::airTime)
        .field("speed", &playercontroller::speed);
}

void playercontroller::awake() {
    engine::GameObject& ref = gameObject().scene()->create(gameObject().name() + " Reference");
    reference = &ref;
    if (weaponroot) weaponanimator = weaponroot->getComponent<engine::Animator>();
    if (head) headanimator = head->getComponent<engine::Animator>();
    controller = getComponent<engine::CharacterController>();
    rotatescript = getComponent<playerrotate>();
    inventory = getComponent<weaponselector>();
    if (!controller)
        engine().log().warning("playercontroller on " + gameObject().name() +
                               ": no CharacterController; the body stays where it is");
}

void playercontroller::start() {
    speed = normalspeed;
    if (painflashtexture) painflashtexture->crossFadeAlpha(0, 0, true);
    cameranextposition = camerahighposition;
    if (engine::Camera* cam = engine::Camera::main(engine())) mainCamera_ = &cam->gameObject();
    if (!mainCamera_) mainCamera_ = mycamera;
}

void playercontroller::update() {
    engine::CharacterController* cc = controller.get();
    if (!cc) return;
    const float dt = time().deltaTime();
    const engine::Input& in = input();

    // 1. Walking axes from the camera's heading.
    const float yaw =
        mycamera ? mycamera->transform().eulerAngles().y : transform().eulerAngles().y;
    reference->transform().setEulerAngles({0, yaw, 0});
    forward = reference->transform().forward();
    // The forward vector turned a quarter about the vertical: forward (0, 0, 1) gives right (1, 0,
    // 0), and (1, 0, 0) gives (0, 0, -1).
    right = {forward.z, 0, -forward.x};
    const float h = in.axis(kHorizontal), v = in.axis(kVertical);
    localvelocity = transform().inverseTransformDirection(cc->velocity());

    // 2-3. Climbing, or walking and falling.
    const bool isGrounded = cc->isGrounded();
    // A climb needs the body off the ground, so it has to jump or fall onto the ladder. canclimb
    // keeps its value from the last grounded step, so a body that stood crouched there does not
    // climb.
    if (climbladder && !isGrounded && canclimb)
        climb(v);
    else
        walk(h, v, isGrounded);

    // 4. Death; the body goes at the end of the frame, and the frame's HUD still shows it.
    if (hitpoints <= 0 && !dead_) die();
    followCameraHeight(dt);
    animate(isGrounded);
    cc->move(moveDirection * dt);
    landAndTakeOff(cc->isGrounded());
    // 9. Regeneration: the last step may pass the ceiling.
    if (hitpoints < maxhitpoints) hitpoints += regen * dt;
    hud(dt);
}

void playercontroller::climb(float v) {
    if (weaponselector* w = inventory.get()) w->hideweapons = true;
    airTime = 0;
    crouching = false;
    if (engine::AudioSource* src = myAudioSource.get()) {
        if (speed > 0 && localvelocity.length() / speed >= kMoving) {
            playFootstepLoop(climbloop);
        } else {
            src->stop();
        }
    }
    const Vec3 toLine = ladderposition - transform().position();
    addVector = toLine.length() > kLadderReach ? toLine.normalized() : Vec3::zero();
    if (playerrotate* r = rotatescript.get()) {
        r->climbing = true;
        r->ladderforward = ladderforward;
    }
    // Normalising drops the size of v and keeps its sign, so a half-pressed stick climbs at full
    // speed. The pull is added afterwards: at right angles to the climb, the sum is 1.41 long and
    // moves at 2.8 m/s with climbspeed 2.
    targetDirection = (climbdirection * v).normalized() + addVector;
    moveDirection = targetDirection * climbspeed;
}

void playercontroller::walk(float h, float v, bool isGrounded) {
    if (weaponselector* w = inventory.get()) w->hideweapons = false;
    if (playerrotate* r = rotatescript.get()) r->climbing = false;
    targetDirection = targetVelocity = (right * h + forward * v).normalized();
    if (isGrounded) {
        groundedStep(h, v);
    } else {
        const float dt = time().deltaTime();
        airTime += dt;
        moveDirection.y -= gravity * dt;
        // Each airborne frame pushes the next jump on, so the 1.5 s interval runs from the last
        // frame in the air rather than from take-off.
        nextjump = time().time() + jumpinterval;
        if (engine::AudioSource* src = myAudioSource.get()) src->pause();
    }
    // Follows groundedStep because it needs this frame's canrun and stance. The horizontal
    // velocity below uses the new speed, while footsteps has already used the old one.
    setGait();
    if (respondstoInput) {
        targetVelocity = targetVelocity * speed;
        moveDirection.x = targetVelocity.x;
        moveDirection.z = targetVelocity.z;
    } else {
        moveDirection.x = moveDirection.z = 0;
    }
}

// The stance toggles first, so the flags, capsule and camera height below already match it. A jump
// from a crouch also tries to stand, but after those are set: canclimb, canrun and the capsule
// stay as for a crouch until the next grounded step.
void playercontroller::groundedStep(float, float) {
    airTime = 0;
    const engine::Input& in = input();
    if (in.buttonDown(kCrouch)) crouchcheck();
    canrun = canrun2 = canclimb = !crouching;
    fitController();
    cameranextposition = crouching ? cameralowposition : camerahighposition;
    const float now = time().time();
    const bool jump = in.button(kJump) && nextjump < now;
    if (jump) {
        nextjump = now + jumpinterval;
        // jumpHeight is used as a speed: 2 m/s against gravity 20 rises about 0.1 m.
        moveDirection.y = jumpHeight;
        if (engine::AudioSource* src = myAudioSource.get(); src && jumpclip)
            src->playOneShot(jumpclip);
        if (crouching) crouchcheck();
    }
    for (engine::Animator* a : {weaponanimator.get(), headanimator.get()})
        if (a) a->setBool("jump", jump);
    footsteps();
}

void playercontroller::footsteps() {
    engine::AudioSource* src = myAudioSource.get();
    if (!src) return;
    if (speed <= 0 || localvelocity.length() / speed < kMoving) {
        src->pause();
        return;
    }
    Clip next = src->clip;
    // Exact comparison works because setGait copies these very fields into speed. Running and
    // crouching replace only the other gaits' loops, while walking replaces whatever clip is set.
    if (speed == runspeed) {
        if (next == walkloop || next == crouchloop) next = runloop;
    } else if (speed == crouchspeed) {
        if (next == walkloop || next == runloop) next = crouchloop;
    } else {
        next = walkloop;
    }
    playFootstepLoop(next);
}

void playercontroller::playFootstepLoop(const Clip& clip) {
    engine::AudioSource& src = *myAudioSource;
    if (src.clip != clip) {
        src.stop();  // a new loop starts from its beginning
        src.clip = clip;
    }
    if (!src.isPlaying() && src.clip) {
        src.loop = true;
        src.play();
    }
}

// Running needs more than 0.5 m/s of forward motion, already measured in the body's own axes. It
// therefore starts from a walk and does not hold sideways or backwards.
void playercontroller::setGait() {
    running = input().button(kRun) && canrun && canrun2 && localvelocity.z > 0.5f;
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
}

void playercontroller::fitController() {
    engine::CharacterController& cc = *controller;
    const float height = crouching ? crouchHeight : normalHeight;
    if (cc.height() != height) cc.setHeight(height);
    // Half the height keeps the capsule's foot at the body's origin: centre 1 for height 2, 0.5
    // for height 1.
    const Vec3 centre{0, height / 2, 0};
    if (cc.center() != centre) cc.setCenter(centre);
}

// Asks for the full 2.2 m in both directions, so a ceiling at 2.1 m refuses crouching down as well
// as standing up. Without a physics world nothing blocks.
void playercontroller::crouchcheck() {
    const engine::PhysicsWorld* world = engine().system<engine::PhysicsWorld>();
    const bool blocked =
        world && world->raycast(transform().position(), Vec3::up(), kHeadroom, mask).has_value();
    if (!blocked) crouching = !crouching;
}

// dead_ keeps it to a single corpse should update run again before the body is gone. The rest of
// the frame still uses this object's members, so the removal has to stay deferred.
void playercontroller::die() {
    dead_ = true;
    if (Deadplayer)
        engine().instantiate(*Deadplayer, transform().position(), transform().rotation());
    else
        engine().log().warning("playercontroller on " + gameObject().name() +
                               ": no Deadplayer; it dies without a corpse");
    engine().destroy(gameObject());
}

void playercontroller::followCameraHeight(float dt) {
    if (!mainCamera_) return;
    engine::Transform* cam = &mainCamera_->transform();
    Vec3 local = cam->localPosition();
    // At 0.02 s a frame covers 8% of the gap: crouching from 1.75 to 0.9 first lowers the camera
    // to 1.682.
    cameranewpositionY = engine::mathf::lerp(local.y, cameranextposition, kCameraFollow * dt);
    local.y = cameranewpositionY;
    cam->setLocalPosition(local);
    cameranewposition = local;
}

void playercontroller::animate(bool isGrounded) {
    for (engine::Animator* a : {weaponanimator.get(), headanimator.get()}) {
        if (!a) continue;
        a->setBool("grounded", isGrounded);
        a->setFloat("speed", localvelocity.length(), dampTime, 0.1f);
    }
}

void playercontroller::landAndTakeOff(bool isGrounded) {
    const float now = time().time();
    if (isGrounded && !prevGrounded) {
        // airTime still holds the whole fall, because groundedStep clears it only in the next
        // frame. With falldamage 10, 3 s in the air costs 2 * 3 * 10 = 60, while 1.5 s is under
        // the threshold and costs nothing.
        if (airTime > falltreshold) Damage(2 * airTime * falldamage);
        const engine::AudioSource* src = myAudioSource.get();
        if ((!src || !src->isPlaying()) && now > nextcheck)
            if (engine::AudioSource* s2 = myAudioSource2.get(); s2 && landclip)
                s2->playOneShot(landclip);
        // Set on silent landings too, so a series of quick bounces stays quiet.
        nextcheck = now + kLandSoundGap;
    } else if (!isGrounded && prevGrounded) {
        if (engine::AudioSource* s2 = myAudioSource2.get(); s2 && jumpclip)
            s2->playOneShot(jumpclip);
    }
    prevGrounded = isGrounded;
}

void playercontroller::hud(float) {
    if (engine::Text* t = healthtext.get()) {
        std::string shown = std::to_string(int(std::nearbyint(hitpoints / 10)));
        if (t->text != shown) t->text = std::move(shown);  // an unchanged text keeps its layout
    }
    // Past the ceiling the flash would want a negative alpha: it stays clear.
    if (engine::RawImage* flash = painflashtexture.get())
        flash->crossFadeAlpha(std::clamp(1 - hitpoints / kFlashHitPoints, 0.0f, 1.0f), kFlashFade,
                              false);
}

void playercontroller::Damage(float damage) {
    // NaN would stick in hitpoints, where every comparison with it fails: the body could neither
    // die nor regenerate.
    if (std::isnan(damage)) {
        engine().log().warning("playercontroller on " + gameObject().name() +
                               ": NaN damage ignored");
        return;
    }
    if (recoilCamera) recoilCamera->sendMessage("dorecoil", damage / 3, engine::Receiver::Optional);
    const engine::AudioSource* src = myAudioSource.get();
    // Entry 0 holds the last sound played, so a draw needs two entries.
    if ((!src || !src->isPlaying()) && hitpoints >= 0 && hurtsounds.size() >= 2) {
        const int pick = random().range(1, int(hurtsounds.size()));
        if (engine::AudioSource* s2 = myAudioSource2.get(); s2 && hurtsounds[size_t(pick)]) {
            s2->pitch = 0.9f + 0.1f * random().value();
            s2->playOneShot(hurtsounds[size_t(pick)]);
        }
        // Moves the played clip to entry 0, outside the next draw: with a, b, c and pick 2 the
        // list becomes c, b, a.
        std::swap(hurtsounds[0], hurtsounds[size_t(pick)]);
    }
    hitpoints -= damage;
}

}  // namespace game
