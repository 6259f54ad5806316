/*
 * Moves its object along the spline by adding up distance and asking the path for the pose there;
 * a change of the path resets that distance.
 */
#include "combat/PathFollower.h"

#include "combat/bulletRotation.h"
#include "engine/core/Engine.h"

namespace game {

void PathFollower::start() {
    if (engine::SplinePath* path = pathCreator.get())
        path->addChangeListener(*this, [this] { OnPathChanged(); });
}

void PathFollower::onDestroy() {
    // The listener captures this, so it must go before the object does.
    if (engine::SplinePath* path = pathCreator.get()) path->removeChangeListeners(*this);
}

void PathFollower::update() {
    engine::SplinePath* path = pathCreator.get();
    if (!path) return;
    distanceTravelled += speed * time().deltaTime();
    // The end mark is the last query's: only the stop rule moves it.
    if (path->endMark() >= 1) {
        // The mark comes from an earlier query, so the follower switches off an update after
        // reaching the end, and the lines below still place it there.
        bulletRotation::markPathEnd();
        setEnabled(false);
    }
    transform().setPosition(path->pointAtDistance(distanceTravelled, endOfPathInstruction));
    transform().setRotation(path->rotationAtDistance(distanceTravelled, endOfPathInstruction));
}

void PathFollower::OnPathChanged() {
    if (engine::SplinePath* path = pathCreator.get())
        distanceTravelled = path->closestDistanceAlongPath(transform().position());
    log().info("---------------------------- Distance Travelled : {0}", distanceTravelled);
}

}  // namespace game
