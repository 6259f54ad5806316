// Test helper (not part of the library): the rig of the game test world holding one weapon
// that the test shapes (its designer values, a muzzle flash with its light), the HUD's
// ammunition widgets, a small object pool with a mark entry, and targets built in a line.
#pragma once

#include <functional>
#include <string>

#include "combat/AmmoText.h"
#include "combat/FadeOutDecals.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "combat/YoltObjectPool.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameTest.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"

namespace game::testing {

class WeaponTest : public content::testing::GameTest {
protected:
    static constexpr int kMarkIndex = 1;
    static constexpr float kSettle = 2.1f;  ///< s: past the level's first two seconds

    /// Designer values of the held weapon (the rig's start weapon), made before the scene wakes.
    std::function<void(WeaponBehavior&)> tune;
    /// Targets and other level objects.
    Builder targets;
    /// Pool entries past the mark's (templates made with s.createTemplate), before the scene wakes.
    std::function<void(engine::Scene&, YoltObjectPool&)> entries;
    engine::GameObject *flash = nullptr, *flashLight = nullptr;
    engine::GameObject *ammoSlider = nullptr, *remaining = nullptr, *current = nullptr,
                       *ammoText = nullptr;

    void SetUp() override {
        level = [this](engine::Scene& s) {
            pool(s);
            if (targets) targets(s);
        };
        designer = [this](engine::Scene& s) {
            hudWidgets(s);
            WeaponBehavior& w = startWeapon();
            flash = &s.create("Muzzle Flash", &w.gameObject());
            flash->transform().setLocalPosition({0, 0.03f, 0.3f});
            flash->addComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
            flashLight = &s.create("Muzzle Light", &w.gameObject());
            flashLight->addComponent<engine::Light>().type = engine::LightType::Point;
            w.muzzleFlash = flash;
            w.muzzleLightObj = flashLight;
            w.playerWeapons = rig.weapons->getComponent<PlayerWeapons>();
            w.bulletsLeft = w.bulletsPerClip = w.bulletsToReload = 8;
            w.ammo = 32;
            w.fireRate = 0.2f;
            w.semiAuto = true;
            w.useWeaponKick = false;  // keeps the aim on the targets shot after shot
            w.spawnShell = false;     // the test's pool holds marks, not the rig's shells
            if (tune) tune(w);
        };
        load();
    }

    WeaponBehavior& startWeapon() {
        auto& inv = *rig.weapons->getComponent<PlayerWeapons>();
        return *inv.weaponOrder[content::rig::kStartWeapon]->getComponent<WeaponBehavior>();
    }
    WeaponBehavior& weapon() { return *PlayerWeapons::Instance->CurrentWeaponBehaviorComponent; }
    WeaponEffects& effects() { return *rig.weapons->getComponent<WeaponEffects>(); }
    float now() { return engine.time().time(); }

    void holdFire(bool on = true) {
        input.each = [on](engine::Input& in) { in.setButton("Fire", on); };
    }
    /// One press of the fire button: down for a frame, then up for a frame.
    void pressFire() {
        holdFire(true);
        frames(1);
        holdFire(false);
        frames(1);
    }
    /// Warnings and errors of the log ring that contain `text`.
    int warningsWith(const std::string& text) {
        int n = 0;
        for (const auto& l : engine.log().last(engine::Log::kRingLines))
            if (l.level != engine::Log::Level::Info && l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    /// Objects, active or not, named `name`.
    int objectsNamed(const std::string& name) {
        int n = 0;
        engine.forEachObject([&](engine::GameObject& g) { n += g.name() == name; });
        return n;
    }
    void press(const char* button) {
        input.press(button);
        frames(2);
    }

    /// A static box `size` m centred `z` m ahead of the player at eye height.
    static engine::GameObject& box(engine::Scene& s, const char* name, float z,
                                   const engine::Vec3& size, const char* tag, int layer) {
        engine::GameObject& g = floorBox(s, name, {0, 1.6f, z}, size, tag);
        g.setLayer(layer);
        return g;
    }

private:
    void pool(engine::Scene& s) {
        engine::GameObject& mark = s.createTemplate("BulletMark");
        engine::GameObject& decal = s.create("Decal", &mark);
        decal.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
        decal.addComponent<FadeOutDecals>();
        auto& p = s.create("Pool").addComponent<YoltObjectPool>();
        p.objRegistry.resize(2);
        p.objRegistry[kMarkIndex].templateObj = &mark;
        p.objRegistry[kMarkIndex].poolSize = 4;
        if (entries) entries(s, p);
    }
    void hudWidgets(engine::Scene& s) {
        ButtonController* bc = hud.canvas ? hud.canvas->getComponent<ButtonController>() : nullptr;
        if (!bc) return;
        ammoSlider = &s.create("AmmoObj");
        ammoSlider->addComponent<engine::Slider>().maxValue = 1000;
        remaining = &s.create("RemainingBullets");
        remaining->addComponent<engine::Text>();
        current = &s.create("CurrentBullets");
        current->addComponent<engine::Text>();
        ammoText = &s.create("ammoUiObj");
        ammoText->addComponent<engine::Text>();
        ammoText->addComponent<AmmoText>();
        bc->AmmoObj = ammoSlider;
        bc->RemainingBullets = remaining;
        bc->CurrentBullets = current;
        player().ammoUiObj = ammoText;
    }
};

}  // namespace game::testing
