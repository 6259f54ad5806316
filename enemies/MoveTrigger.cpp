/*
 * Orders an NPC to a point while the player is in the volume, then polls each frame for its
 * arrival. Two flags carry the state: with neither set the trigger is armed, moved alone means the
 * NPC is under way, and both together mean it has finished and switched itself off. The NPC's own
 * followed flag is shared between triggers, so one order must end before another trigger can give
 * the next.
 */
#include "enemies/MoveTrigger.h"

#include "combat/CombatNames.h"
#include "enemies/AIR.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Collider.h"

namespace game {

void MoveTrigger::start() {
    if (!isStartingTrigger) gameObject().setActive(false);
    if (AIR* npc = npcToMove.get()) {
        npc->leadPlayer = true;
        npc->followOnUse = false;
    }
}

// Tested on every stay, not just on entry, so a player already inside still sets it off once
// followed clears.
void MoveTrigger::onTriggerStay(engine::Collider& other) {
    AIR* npc = npcToMove.get();
    if (!other.gameObject().compareTag(tag::kPlayer) || !npc || !npc->enabled() || moved ||
        npc->followed || !movePosition)
        return;
    npc->GoToPosition(movePosition->transform().position(), runToGoal);
    if (engine::AudioSource* v = npc->vocalFx.get(); v && !followSnds.empty()) {
        const auto& c = followSnds[size_t(random().range(0, int(followSnds.size())))];
        if (c) {
            v->clip = c;
            v->volume = followVol;
            v->pitch = random().range(AIR::kPitchLow, 1.0f);
            v->spatialBlend = 1;
            v->play();
        }
    }
    if (engine::GameObject* next = nextMoveTrigger.get()) {
        next->setActive(true);
        // Both flags are cleared so that a trigger which has already run can serve again when a
        // chain loops back.
        if (auto* t = next->getComponent<MoveTrigger>()) t->moved = t->rotated = false;
    }
    npc->followed = true;
    moved = true;
}

void MoveTrigger::update() {
    AIR* npc = npcToMove.get();
    if (!moved || rotated || !npc || !movePosition) return;
    if ((npc->transform().position() - movePosition->transform().position()).length() >=
        npc->pickNextDestDist)
        return;
    npc->cancelRotate = false;
    if (npc->playerTransform)
        npc->startRotate(npc->playerTransform->transform().position(), 10, 2, false);
    // Releases the NPC for the next trigger, whose onTriggerStay refuses it while followed is set.
    npc->followed = false;
    rotated = true;
    gameObject().setActive(false);
}

}  // namespace game
