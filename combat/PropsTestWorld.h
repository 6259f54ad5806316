// Test helper (not part of the library): a yard for the damageable props in the game test world
// (no rig): a floor, and one-line barrels, mines, crates, walls and NPCs of the second kind,
// placed while the scene is built (`build`) or live afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/AppleFall.h"
#include "combat/ArrowObject.h"
#include "combat/BreakableObject.h"
#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/LocationDamage.h"
#include "combat/MineExplosion.h"
#include "content/testing/GameWorld.h"
#include "enemies/AIR.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace game::testing {

class PropsTest : public ::testing::Test, public content::testing::GameWorld {
protected:
    /// Builds the yard with what `build` adds, then runs one frame (everything starts).
    void yard(const std::function<void()>& build) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            scene_ = &s;
            engine.time().setFixedDeltaTime(kStep);
            floorBox(s, "Floor", {0, -0.5f, 0}, {100, 1, 100});
            build();
        }));
        scene_ = nullptr;
        frames(1);
    }

    engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr) {
        if (scene_) return scene_->create(std::move(name), parent);
        return engine.createObject(std::move(name), parent);
    }

    /// A template (while the scene is built).
    engine::GameObject& templateObject(std::string name) {
        return scene_->createTemplate(std::move(name));
    }
    /// A 1 m box on `layer` standing on the floor at (x, z), its centre 0.5 m up.
    engine::GameObject& block(const std::string& name, float x, float z, int layer = 0) {
        engine::GameObject& g = make(name);
        g.setLayer(layer);
        g.transform().setPosition({x, 0.5f, z});
        g.addComponent<engine::BoxCollider>();
        g.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box);
        return g;
    }
    ExplosiveObject& barrel(const std::string& name, float x, float z = 0, float hp = 100) {
        engine::GameObject& g = block(name, x, z, layer::kProp);
        auto& b = g.addComponent<ExplosiveObject>();
        b.hitPoints = hp;
        return b;
    }
    BreakableObject& crate(const std::string& name, float x, float z = 0,
                           int layer = layer::kProp) {
        return block(name, x, z, layer).addComponent<BreakableObject>();
    }
    /// A wall 4 m wide across the X axis at `z`, or across Z at `x` when `alongZ`.
    engine::GameObject& wall(float at, bool alongZ = false) {
        engine::GameObject& g = make("Wall");
        g.transform().setPosition(alongZ ? engine::Vec3{at, 1, 0} : engine::Vec3{0, 1, at});
        g.transform().setLocalScale(alongZ ? engine::Vec3{0.2f, 2, 4} : engine::Vec3{4, 2, 0.2f});
        g.addComponent<engine::BoxCollider>();
        return g;
    }
    /// A mine: its body (a flat box, the renderer) and the detecting child's sphere trigger of
    /// `detect` m radius.
    MineExplosion& mine(const std::string& name, float x, float z = 0, float detect = 1) {
        engine::GameObject& g = make(name);
        g.transform().setPosition({x, 0.05f, z});
        g.addComponent<engine::BoxCollider>().setSize({0.3f, 0.1f, 0.3f});
        g.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Cylinder);
        auto& m = g.addComponent<MineExplosion>();
        engine::GameObject& d = make("Detector", &g);
        d.setLayer(layer::kIgnoreRaycast);
        auto& sphere = d.addComponent<engine::SphereCollider>();
        sphere.setRadius(detect);
        sphere.setIsTrigger(true);
        d.addComponent<MineExplosion>().isRadiusCollider = true;
        return m;
    }
    /// A barrel template for pool entry `index` (while the scene is built), 40 hit points.
    engine::GameObject& barrelTemplate(int index) {
        engine::GameObject& t = scene_->createTemplate("PooledBarrel");
        t.setLayer(layer::kProp);
        t.addComponent<engine::BoxCollider>();
        t.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box);
        auto& b = t.addComponent<ExplosiveObject>();
        b.objectPoolIndex = index;
        b.hitPoints = 40;
        return t;
    }
    struct Npc {
        engine::GameObject* root = nullptr;
        CharacterDamage* damage = nullptr;
        std::vector<LocationDamage*> parts;
        /// What all its receivers took.
        float taken() const {
            float t = 100 - damage->hitPoints;
            for (const LocationDamage* p : parts)
                t += p->damageTaken;
            return t;
        }
    };
    /// A second-kind NPC at (x, z): the root with its AI and damage receiver, and `parts` body
    /// parts, each a collider on layer 13 passing hits on to the root.
    Npc npc(float x, float z, int parts) {
        Npc n;
        n.root = &make("Npc");
        n.root->setLayer(layer::kNpc);
        n.root->transform().setPosition({x, 1, z});
        n.root->addComponent<engine::BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
        auto& ai = n.root->addComponent<AIR>();
        n.damage = &n.root->addComponent<CharacterDamage>();
        for (int i = 0; i < parts; ++i) {
            engine::GameObject& p = make("Part " + std::to_string(i), n.root);
            p.setLayer(layer::kNpc);
            p.transform().setLocalPosition({0, 0.3f * float(i + 1) - 0.6f, 0.3f});
            p.addComponent<engine::BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
            auto& ld = p.addComponent<LocationDamage>();
            ld.AIComponent = &ai;
            n.parts.push_back(&ld);
        }
        return n;
    }
    /// A silent mono clip of `seconds`.
    static std::shared_ptr<const engine::AudioClip> clip(float seconds) {
        return std::make_shared<engine::AudioClip>(
            "silence", 1, 48000, std::vector<float>(size_t(seconds * 48000), 0.f));
    }
    static engine::AudioSource& sound(engine::GameObject& g, float seconds) {
        auto& a = g.addComponent<engine::AudioSource>();
        a.playOnAwake = false;
        a.clip = clip(seconds);
        return a;
    }
    int warnings(std::string_view containing) {
        int n = 0;
        for (const engine::Log::Line& l : engine.log().last(engine::Log::kRingLines))
            n += l.level >= engine::Log::Level::Warning &&
                 l.text.find(containing) != std::string::npos;
        return n;
    }

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace game::testing
