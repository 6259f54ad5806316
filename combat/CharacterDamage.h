// The damage receiver on the root of a character of the second NPC kind: its hit points, its
// first reaction to a hit, a stab from behind, and its death, as a corpse that replaces it (one
// rigid body) or as a ragdoll that drops its gun (two or more).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/math/Vec.h"

namespace engine {
class AudioClip;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AIR;
class RemoveBody;

class CharacterDamage : public engine::Behaviour<CharacterDamage> {
public:
    static constexpr float kReactBelow = 0.65f;   ///< of full hit points, before the hit
    static constexpr float kBackstabFactor = 32;  ///< damage of a stab from behind
    static constexpr float kCastRadius = 0.2f;    ///< m, the death sphere cast
    static constexpr float kCastLength = 750;     ///< m
    static constexpr float kCorpsePush = 10;      ///< impulse on the corpse
    static constexpr float kBlastBelow = 2.5f;    ///< m below the attacker a blast pushes from
    static constexpr float kGunLead = 0.45f;      ///< m along its forward the gun drops
    static constexpr float kForceDelay = 0.02f;   ///< s before the ragdoll is pushed
    static constexpr const char* kChest = "Chest";

    engine::EventList onDie;
    engine::Ref<AIR> AIComponent;
    engine::Ref<RemoveBody> RemoveBodyComponent;
    float hitPoints = 100, initialHitPoints = 100;
    float attackForce = 2.75f;
    engine::Ref<engine::GameObject> gunItem, gunInst;
    engine::Ref<engine::GameObject> gunObj;
    engine::Vec3 gunItemRotation{0, 180, 180};
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    bool ragdollActive = false, ragdollState = false;
    engine::Ref<engine::GameObject> deadReplacement;
    engine::Ref<engine::GameObject> dead;
    std::shared_ptr<const engine::AudioClip> dieSound;
    bool notParent = false, removeBody = false;
    float bodyStayTime = 15, gunStayTime = -1;
    float sloMoDeathChance = 0;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f, sloMoBackstabTime = 0.9f;
    engine::Vec3 attackerPos2, attackDir2;
    engine::Ref<engine::GameObject> myTransform;
    bool explosionCheck = false;
    uint32_t raymask = 1u << 13;

    void onEnable() override;
    void update() override;

    /// One hit. Only the player's own hits (not his blasts) count as a stab from behind.
    void ApplyDamage(float damage, const engine::Vec3& attackDir, const engine::Vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion,
                     engine::Rigidbody* hitBody, float bodyForce);
    void Die();
    void RagDollDie(engine::Rigidbody* hitBody, float bodyForce);

    /// Copies `from`'s pose and, recursively, its children's onto `to`'s children of the same
    /// name at the same level; children without a namesake are skipped.
    static void CopyTransformsRecurse(const engine::Transform& from, engine::Transform& to);

private:
    void react(bool isPlayer, bool isExplosion, engine::Transform* attacker);
    void leaveLists();
    void playerBulletTime(float duration);
    void pushCorpse(engine::GameObject& corpse);
    engine::Routine RagdollForce(engine::Ref<engine::Rigidbody> hitBody);
    void setUpRagdoll();
    void resetRagdoll();
    bool nanLogged_ = false;
};

}  // namespace game
