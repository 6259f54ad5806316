// Test helper (not part of the library): the rig of the game test world with its impact
// resolution filled (one effect object, clip and mark id per surface, so that a test can tell
// which was chosen), a score HUD, a soldiers' counter, and soldiers with a body-part collider
// per flag.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/FadeOutDecals.h"
#include "combat/Hit_Body.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "combat/YoltObjectPool.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/ScorePoints.h"

namespace game::testing {

class HitsTest : public content::testing::GameTest {
protected:
    static constexpr int kHead = 25, kChest = 15, kLeg = 10, kArm = 5;  ///< points
    static constexpr int kSoldiers = 3;
    static constexpr int kPoolEntries = 16;  ///< mark ids 1 .. 15 name pool entries

    struct Soldier {
        engine::GameObject* root = nullptr;
        CharacterStats* stats = nullptr;
        std::map<std::string, engine::GameObject*> parts;  ///< by object name
        engine::GameObject* afterDeath = nullptr;
        engine::Collider* part(const std::string& name) {
            return parts.at(name)->getComponent<engine::Collider>();
        }
    };

    /// One clip per list, named after it.
    std::map<std::string, WeaponEffects::Clip> clips;
    /// One effect object per surface, by its field name.
    std::map<std::string, engine::GameObject*> fx;
    Soldier soldier;
    ScorePoints* score = nullptr;
    engine::Text *pointsText = nullptr, *popup = nullptr, *enemyLeft = nullptr;
    EnemyCount* counter = nullptr;

    void SetUp() override {
        level = [this](engine::Scene& s) {
            building_ = &s;
            pool(s);
            hud(s);
            soldier = makeSoldier("Dummy", {0, 0, 10});
        };
        designer = [this](engine::Scene& s) { fill(s, effects()); };
        load();
        building_ = nullptr;
        frames(1);
        // A counter without a waves' set-up starts at its children with the boss rule; these
        // cases count soldiers in a plain mission.
        counter->Counter = kSoldiers;
        counter->BossLevel = false;
    }

    /// A new object: in the scene being built, or live (it wakes at once) afterwards.
    engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr) {
        if (building_) return building_->create(std::move(name), parent);
        return engine.createObject(std::move(name), parent);
    }

    WeaponEffects& effects() { return *rig.weapons->getComponent<WeaponEffects>(); }
    WeaponBehavior& weapon() { return *PlayerWeapons::Instance->CurrentWeaponBehaviorComponent; }

    /// A soldier root on the soldiers' layer with its stats and AI, and a "Flesh" capsule with
    /// a Hit_Body for the head, the chest, an upper leg, a lower arm and a flagless belt.
    Soldier makeSoldier(const std::string& name, const engine::Vec3& at) {
        Soldier d;
        d.root = &make(name);
        d.root->setLayer(layer::kSoldier);
        d.root->transform().setPosition(at);
        d.root->addComponent<engine::CapsuleCollider>();
        d.stats = &d.root->addComponent<CharacterStats>();
        auto& ai = d.root->addComponent<EnemyAI>();
        struct PartDef {
            const char* name;
            bool Hit_Body::*flag;
            float y;
        } const defs[] = {{"Head", nullptr, 1.7f},
                          {"Chest", &Hit_Body::Chest, 1.3f},
                          {"UpperLeg", &Hit_Body::UpperLeg, 0.7f},
                          {"LowerArm", &Hit_Body::LowerArm, 1.0f},
                          {"Belt", nullptr, 1.0f}};
        for (const PartDef& p : defs) {
            engine::GameObject& g = make(p.name, d.root);
            g.setTag(std::string(tag::kFlesh));
            g.transform().setLocalPosition({0, p.y, 0});
            g.addComponent<engine::CapsuleCollider>();
            auto& hb = g.addComponent<Hit_Body>();
            hb.RootObject = d.root;
            if (p.flag) hb.*p.flag = true;
            d.parts[p.name] = &g;
            d.stats->GameObjectsWhichScriptsYouWantToDeactive.emplace_back(&g);
        }
        d.afterDeath = &make("Low capsule", d.root);
        d.afterDeath->addComponent<engine::CapsuleCollider>().setEnabled(false);
        ai.Head = d.parts["Head"];
        ai.AfterDeadCollider = {d.afterDeath};
        return d;
    }

    /// A static object tagged `tag` with a box collider, for surface hits.
    engine::Collider& surface(const std::string& name, std::string_view tag) {
        engine::GameObject& g = make(name);
        g.setTag(std::string(tag));
        g.transform().setPosition({0, 1, 20});
        return g.addComponent<engine::BoxCollider>();
    }

private:
    engine::Scene* building_ = nullptr;

    void pool(engine::Scene& s) {
        engine::GameObject& mark = s.createTemplate("Mark");
        engine::GameObject& decal = s.create("Decal", &mark);
        decal.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
        decal.addComponent<FadeOutDecals>();
        auto& p = s.create("Pool").addComponent<YoltObjectPool>();
        p.objRegistry.resize(kPoolEntries);
        for (int i = 1; i < kPoolEntries; ++i) {
            p.objRegistry[size_t(i)].templateObj = &mark;
            p.objRegistry[size_t(i)].poolSize = 4;
        }
    }
    void hud(engine::Scene& s) {
        score = &s.create("Score").addComponent<ScorePoints>();
        score->HeadShootPoints = kHead;
        score->ChestShootPoints = kChest;
        score->LegShootPoints = kLeg;
        score->ArmShootPoints = kArm;
        pointsText = &s.create("PointsText").addComponent<engine::Text>();
        score->PointsText = pointsText;
        engine::GameObject& label = s.create("TextForPointsSpawning");
        popup = &label.addComponent<engine::Text>();
        score->TextForPointsSpawning = &label;
        s.create("End").addComponent<GameOverAndCompleteHandler>();
        counter = &s.create("Counter").addComponent<EnemyCount>();
        counter->KillAllEnemies = true;
        counter->Counter = kSoldiers;
        enemyLeft = &s.create("EnemyLeft").addComponent<engine::Text>();
        counter->EnemyLeft = enemyLeft;
    }
    WeaponEffects::Clips list(const std::string& name) {
        auto clip = std::make_shared<engine::AudioClip>(name, 1, 48000, std::vector<float>(64));
        clips[name] = clip;
        return {clip};
    }
    void fill(engine::Scene& s, WeaponEffects& w) {
        using W = WeaponEffects;
        const std::pair<const char*, engine::Ref<engine::GameObject> W::*> effectFields[] = {
            {"dirtImpact", &W::dirtImpact},   {"metalImpact", &W::metalImpact},
            {"woodImpact", &W::woodImpact},   {"waterImpact", &W::waterImpact},
            {"glassImpact", &W::glassImpact}, {"fleshImpact", &W::fleshImpact},
            {"stoneImpact", &W::stoneImpact}, {"explosion", &W::explosion}};
        for (const auto& [name, field] : effectFields) {
            engine::GameObject& obj = s.create(name);
            engine::GameObject& burst = s.create("Burst", &obj);
            auto& ps = burst.addComponent<engine::ParticleSystem>();
            ps.rateOverTime = 6;
            ps.startSpeed = {4, 4};
            ps.playOnAwake = false;
            obj.setActive(false);
            w.*field = &obj;
            fx[name] = &obj;
        }
        const std::pair<const char*, W::Clips W::*> soundFields[] = {
            {"defaultImpactSounds", &W::defaultImpactSounds},
            {"metalImpactSounds", &W::metalImpactSounds},
            {"woodImpactSounds", &W::woodImpactSounds},
            {"waterImpactSounds", &W::waterImpactSounds},
            {"glassImpactSounds", &W::glassImpactSounds},
            {"fleshImpactSounds", &W::fleshImpactSounds},
            {"stoneImpactSounds", &W::stoneImpactSounds},
            {"defaultImpactSoundsMelee", &W::defaultImpactSoundsMelee},
            {"metalImpactSoundsMelee", &W::metalImpactSoundsMelee},
            {"woodImpactSoundsMelee", &W::woodImpactSoundsMelee},
            {"fleshImpactSoundsMelee", &W::fleshImpactSoundsMelee},
            {"stoneImpactSoundsMelee", &W::stoneImpactSoundsMelee}};
        for (const auto& [name, field] : soundFields)
            w.*field = list(name);
        // One distinct pool id per mark list.
        w.dirtMarksID = {1};
        w.metalMarksID = {2};
        w.woodMarksID = {3};
        w.glassMarksID = {4};
        w.stoneMarksID = {5};
        w.dirtMarksMeleeID = {6};
        w.metalMarksMeleeID = {7};
        w.woodMarksMeleeID = {8};
    }
};

}  // namespace game::testing
