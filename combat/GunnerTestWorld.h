// Test helper (not part of the library): a mounted gun at the origin facing +Z on the game test
// world's floor (base, barrels, gunner body, heat bar, ten casings, the trigger), the soldiers'
// counter, and one-line soldiers, cars, gunners and props to hit.
#pragma once

#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/CoolDownImageMachineGun.h"
#include "combat/FireMachineGun.h"
#include "combat/TurretFiring.h"
#include "combat/TurretRotation.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/MissionNames.h"
#include "missions/ModelDestroy.h"

namespace game::testing {

class GunnerTest : public content::testing::GameTest {
protected:
    static constexpr int kSoldiers = 4;  ///< the counter's start

    engine::GameObject *gun = nullptr, *base = nullptr, *barrels = nullptr, *body = nullptr;
    TurretRotation* rotation = nullptr;
    TurretFiring* firing = nullptr;
    engine::Image* bar = nullptr;
    EnemyCount* counter = nullptr;
    engine::Text* enemyLeft = nullptr;
    std::vector<engine::GameObject*> casings;
    int mission = 0;  ///< "LevelSelected"
    Builder extra;    ///< more of the scene, built after the gun

    /// Builds the scene and runs one frame.
    void build() {
        engine.prefs().setInt(pref::kLevelSelected, mission);
        engine.time().setFixedDeltaTime(kStep);
        ASSERT_TRUE(scene([this](engine::Scene& s) {
            building_ = &s;
            floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
            makeGun(s);
            counter = &s.create("Counter").addComponent<EnemyCount>();
            counter->KillAllEnemies = true;
            enemyLeft = &s.create("EnemyLeft").addComponent<engine::Text>();
            counter->EnemyLeft = enemyLeft;
            if (extra) extra(s);
        }));
        building_ = nullptr;
        frames(1);
        counter->Counter = kSoldiers;  // a counter without waves starts at its children
    }

    engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr) {
        if (building_) return building_->create(std::move(name), parent);
        return engine.createObject(std::move(name), parent);
    }

    /// The trigger held (or not) every frame from now on.
    void holdFire(bool held) {
        input.each = [held](engine::Input& in) { in.setButton(FireMachineGun::kFireButton, held); };
    }

    /// A hit on `obj` as the aim ray would report it.
    static TurretAimHit hitOn(engine::GameObject& obj) {
        TurretAimHit h;
        h.gameObject = &obj;
        h.layer = obj.layer();
        h.tag = obj.tag();
        h.point = obj.transform().position();
        return h;
    }

    /// A soldier root on the soldiers' layer with its stats and AI, not alert, and a "Flesh"
    /// chest box on the body-part layer.
    CharacterStats& soldier(const std::string& name, const engine::Vec3& at) {
        engine::GameObject& root = make(name);
        root.setLayer(layer::kSoldier);
        root.transform().setPosition(at);
        root.addComponent<engine::CapsuleCollider>();
        auto& stats = root.addComponent<CharacterStats>();
        stats.alert = false;
        root.addComponent<EnemyAI>();
        engine::GameObject& chest = make("Chest", &root);
        chest.setLayer(soldier::kBodyPartLayer);
        chest.setTag(std::string(tag::kFlesh));
        chest.transform().setLocalPosition({0, 1.3f, 0});
        chest.addComponent<engine::BoxCollider>();
        return stats;
    }

    /// An explosive prop: the layer-26 box under a parent with its ModelDestroy.
    engine::GameObject& prop(const std::string& name, const engine::Vec3& at) {
        engine::GameObject& model = make(name);
        model.transform().setPosition(at);
        model.addComponent<ModelDestroy>();
        engine::GameObject& box = make(name + " Body", &model);
        box.setLayer(layer::kObjectiveModel);
        box.addComponent<engine::BoxCollider>();
        return box;
    }

private:
    engine::Scene* building_ = nullptr;

    void makeGun(engine::Scene& s) {
        s.create("Trigger").addComponent<FireMachineGun>();
        gun = &s.create("Gun");
        gun->transform().setPosition({0, 1, 0});
        base = &s.create(std::string(TurretRotation::kBaseName), gun);
        barrels = &s.create(std::string(TurretRotation::kBarrelsName), base);
        body = &s.create("Gunner", gun);
        rotation = &gun->addComponent<TurretRotation>();
        rotation->AutoPopulateBaseAndBarrels();
        rotation->Player = body;
        firing = &gun->addComponent<TurretFiring>();
        gun->addComponent<CharacterStats>();
        engine::GameObject& spawn = s.create("Case Spawn", gun);
        spawn.transform().setLocalPosition({0.3f, 0.2f, 0});
        firing->caseSpawn = &spawn;
        for (size_t i = 0; i < TurretFiring::kCasings; ++i) {
            engine::GameObject& c = s.create("Casing " + std::to_string(i));
            c.setLayer(layer::kShell);
            c.addComponent<engine::BoxCollider>().setSize({0.02f, 0.02f, 0.05f});
            c.addComponent<engine::Rigidbody>().setUseGravity(false);
            firing->BulletCasing.emplace_back(&c);
            casings.push_back(&c);
        }
        engine::GameObject& heat = s.create("Heat Bar");
        bar = &heat.addComponent<engine::Image>();
        heat.addComponent<CoolDownImageMachineGun>().cooldownimage = bar;
    }
};

}  // namespace game::testing
