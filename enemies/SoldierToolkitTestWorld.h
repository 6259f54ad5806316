// Test helper (not part of the library): the player rig on a walkable floor and bare soldiers
// (a root on the soldiers' layer with its capsule, record and AI) for the toolkit behaviours.
#pragma once

#include <string>
#include <vector>

#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/CapsuleCollider.h"

namespace game::testing {

class ToolkitTest : public content::testing::GameTest {
protected:
    struct Soldier {
        engine::GameObject* root = nullptr;
        CharacterStats* stats = nullptr;
        EnemyAI* ai = nullptr;
    };
    std::vector<Soldier> soldiers;
    std::vector<std::pair<std::string, engine::Vec3>> posts;
    std::function<void(engine::Scene&)> yard;

    void start() {
        level = [this](engine::Scene& s) {
            floorBox(s, "Walkable", {0, -0.5f, 0}, {120, 1, 120}).addComponent<engine::NavStatic>();
            for (const auto& [name, at] : posts) {
                Soldier d;
                d.root = &s.create(name);
                d.root->setLayer(soldier::kLayer);
                d.root->transform().setPosition(at);
                auto& cap = d.root->addComponent<engine::CapsuleCollider>();
                cap.setCenter({0, 1, 0});
                cap.setHeight(1.8f);
                d.stats = &d.root->addComponent<CharacterStats>();
                d.ai = &d.root->addComponent<EnemyAI>();
                soldiers.push_back(d);
            }
            if (yard) yard(s);
        };
        load();
        frames(3);
    }
};

}  // namespace game::testing
