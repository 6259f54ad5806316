#include "missions/FieldOfView.h"

#include <cmath>

#include "combat/FPSPlayer.h"
#include "enemies/EnemyNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "missions/SurvalanceCamera.h"

namespace game {

namespace {

float nonNegative(float v) {
    return v > 0 ? v : 0;  // NaN too
}

}  // namespace

void FieldOfView::start() {
    camera_ = getComponent<SurvalanceCamera>();
    startRoutine(FindTargetsWithDelay());
}

engine::Routine FieldOfView::FindTargetsWithDelay() {
    for (;;) {
        co_await engine::WaitSeconds{kPeriod};
        if (isActiveAndEnabled()) FindVisibleTargets();  // a switched-off camera looks no more
    }
}

void FieldOfView::FindVisibleTargets() {
    const engine::Vec3 from = transform().position();
    const float radius = nonNegative(viewRadius);
    const float halfAngle = nonNegative(viewAngle) / 2;
    const engine::Vec3 forward = transform().forward();
    if (const auto* physics = engine().system<engine::PhysicsWorld>()) {
        for (engine::Collider* c : physics->overlapSphere(from, radius, targetMask)) {
            const engine::Vec3 to = c->transform().position() - from;
            const float distance = to.length();
            if (!(distance > 0)) continue;
            const engine::Vec3 dir = to / distance;
            if (!(engine::Vec3::angle(forward, dir) < halfAngle)) continue;
            // As the cameras were tuned: the ray skips the obstacle layers, so walls between
            // the camera and the player on those layers do not hide the player.
            const auto hit = physics->raycast(from, dir, distance, ~obstacleMask);
            if (hit && hit->layer == soldier::kPlayerLayer) EnemySeesThePlayer = true;
        }
    }
    if (mayForget()) EnemySeesThePlayer = false;
}

bool FieldOfView::mayForget() const {
    // No player in the scene counts as one out of reach.
    const FPSPlayer* player = FPSPlayer::Instance.get();
    if (player && engine::Vec3::distance(player->transform().position(), transform().position()) <=
                      nonNegative(viewRadius))
        return false;
    const SurvalanceCamera* cam = camera_.get();
    const engine::AudioSource* siren = cam ? cam->AlarmSound.get() : nullptr;
    const auto* own = getComponent<engine::AudioSource>();
    return !siren || !siren->isActiveAndEnabled() || (own && own->isPlaying()) ||
           (cam && cam->AlarmTimeCompleted);
}

engine::Vec3 FieldOfView::DirFromAngle(float angle, bool isGlobal) const {
    if (!isGlobal) angle += transform().rotation().eulerAngles().y;
    const float a = angle * engine::mathf::kDeg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}

}  // namespace game
