// Test helper (not part of the library): a sniper rig in the test world, the least that the
// rifle, the look and the damage need: the root with the look controller and the rifle set,
// its pivot with the scope camera, and a rifle playing legacy clips of known lengths.
#pragma once

#include <memory>

#include "combat/FPSController.h"
#include "combat/Gun.h"
#include "combat/GunHanddle.h"
#include "combat/GunMecanim.h"
#include "content/testing/GameTest.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace game::testing {

class SniperTest : public content::testing::GameTest {
protected:
    static constexpr float kReloadLength = 1;  ///< s of the rifle's reload clip
    static constexpr float kEyeY = 1.6f;       ///< m: the scope camera above the rig's origin

    engine::GameObject *root = nullptr, *pivot = nullptr;
    engine::Camera* camera = nullptr;
    FPSController* look = nullptr;
    Gun* gun = nullptr;

    /// The animator of the animator-driven rifle: each trigger plays its state from rest,
    /// which returns to rest at its end.
    static std::shared_ptr<const engine::AnimatorController> carbineController() {
        auto ctl = std::make_shared<engine::AnimatorController>("Carbine");
        auto& layer = ctl->addLayer("Base");
        layer.addState("Idle").loop = true;
        for (auto [name, length] :
             {std::pair{"Shoot", 0.3f}, {"Bolt", 0.6f}, {"Reload", kReloadLength}}) {
            ctl->addTrigger(name);
            layer.addState(name).length = length;
        }
        for (const char* name : {"Shoot", "Bolt", "Reload"}) {
            // Quicker than the rifle's fallback bolt time, as a content's fades must be.
            layer.findState("Idle")
                ->addTransition(name)
                .when(engine::ConditionMode::If, name)
                .fade(0.03f);
            layer.findState(name)->addTransition("Idle").exitAt(1).fade(0.03f);
        }
        return ctl;
    }

    /// Builds the rig at the origin facing +z, `more` adding to the scene and the rifle; with
    /// `animator` the rifle is the animator-driven one.
    bool buildRig(const std::function<void(engine::Scene&, Gun&)>& more = {},
                  bool animator = false) {
        return scene([&](engine::Scene& s) {
            root = &s.create("Sniper Rig");
            look = &root->addComponent<FPSController>();
            auto& set = root->addComponent<GunHanddle>();
            pivot = &s.create("Pivot", root);
            look->FPSmain = pivot;
            engine::GameObject& cam = s.create("Scope Camera", pivot);
            cam.transform().setLocalPosition({0, kEyeY, 0});
            camera = &cam.addComponent<engine::Camera>();
            look->FPSCamera = camera;
            set.FPScamera = camera;
            engine::GameObject& rifle = s.create("Rifle", pivot);
            rifle.transform().setLocalPosition({0.2f, kEyeY - 0.2f, 0.4f});
            if (animator) {
                rifle.addComponent<engine::Animator>().setRuntimeAnimatorController(
                    carbineController());
                gun = &rifle.addComponent<GunMecanim>();
            } else {
                auto& anim = rifle.addComponent<engine::Animation>();
                for (auto [name, length] : {std::pair{"Idle", 1.0f},
                                            {"Shoot", 0.3f},
                                            {"Bolt", 0.6f},
                                            {"Reload", kReloadLength}})
                    anim.addClip(std::make_shared<engine::AnimationClip>(name, length,
                                                                         engine::WrapMode::Once));
                gun = &rifle.addComponent<Gun>();
            }
            gun->ZoomFOVLists = {30, 15, 5};
            if (more) more(s, *gun);
        });
    }
};

}  // namespace game::testing
