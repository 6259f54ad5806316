// The damage receiver and hit points of the sniper-position rig, also the target of the
// sniper kit's box and head receivers: the rig's own health bar and pain overlay, and at 0 hit
// points, once, the death: listed objects hidden, the level lost, a dead body in the rig's
// pose, the rifle's hide state and the rig gone 0.5 s later.
#pragma once

#include <vector>

#include "combat/HitReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class PainFade;

class DamageManager : public engine::Behaviour<DamageManager> {
public:
    static constexpr float kPainFadeTime = 0.75f;  ///< s
    static constexpr float kRemoveDelay = 0.5f;    ///< s from the death to the rig's removal
    static constexpr std::string_view kHideState = "sniperhide";  ///< the rifle's death state
    static constexpr std::string_view kFxName = "FX";        ///< a part's effects, kept on the body
    static constexpr std::string_view kOnHitName = "OnHit";  ///< sent with a kit hit

    std::vector<engine::Ref<engine::GameObject>> deadbody;  ///< templates; one is chosen
    float DeadBodyLifeTime = 60;                            ///< s
    int hp = 100;
    int GiveScore = 10;        ///< reported on death when the owner is not the player
    float distancedamage = 0;  ///< units, the last hit's distance
    bool IsPlayer = false;
    int deadsuffix = 0;                                        ///< the last hit's part number
    engine::Vec3 hitvelocity;                                  ///< the last hit's push
    engine::Ref<engine::GameObject> hitobject;                 ///< the receiver hit last
    std::vector<engine::Ref<engine::GameObject>> DeactiveObj;  ///< hidden on death
    engine::Ref<engine::GameObject> HealthBar;  ///< carries a slider; a mission shows it
    engine::Ref<engine::GameObject> painFadeObj;
    engine::Ref<PainFade> painFadeComponent;
    engine::Color PainColor = engine::Color::white();

    static void reflect(engine::Reflector<DamageManager>& r) { r.field("hp", &DamageManager::hp); }

    /// The first damage receiver among the children of `part`'s transform root, or null.
    static DamageManager* below(engine::GameObject& part);

    /// The kit bullet's hit on `receiver`: its damage x `mult`, truncated, pushed along the
    /// bullet, at the distance the bullet flew.
    bool TakeKitHit(HitReceiver& receiver, float mult, const engine::RaycastHit& hit,
                    const HitReceiver::Bullet& bullet);

    /// The sniper kit's score report of a death; the kit's score keeper is not provided, so
    /// it records nothing.
    virtual void AfterDead(int suffix);
    /// An enemy bullet's hit: the health bar, then as the kit receiver's hit.
    virtual bool ApplyDamage(int damage, const engine::Vec3& velosity, engine::GameObject* hit,
                             float distance);
    /// An enemy soldier's shot: the bar, hit sound and pain, then with hit points left takes
    /// `damage`. Whether the rig is dead (0 hit points or fewer) afterwards.
    virtual bool ApplyDamage(int damage);
    /// A kit receiver's hit: the bar and pain, then with hit points left records the hit,
    /// sends "OnHit" and takes `damage`. Whether the rig is dead (below 1) afterwards.
    virtual bool ApplyDamage(int damage, const engine::Vec3& velosity, engine::GameObject* hit,
                             float distance, int suffix);

    /// Whether the death routine has run.
    bool died() const { return died_; }

private:
    bool refused(int damage);
    void lowerBar(int damage);
    void pain();
    bool takeHit(int damage, const engine::Vec3& velosity, engine::GameObject* hit, float distance,
                 int suffix);
    void dieOnce();
    void copyPose(engine::GameObject& dead, engine::GameObject& live);

    bool died_ = false;
    bool warnedDamage_ = false;
};

}  // namespace game
