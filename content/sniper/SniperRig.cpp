/*
 * Assembles the player's sniper rig from primitives, generated clips and a drawn scope texture.
 * buildSniperRig makes the root and its components, then the pivot with its two cameras, then two
 * rifles that differ in colours, barrel length and animation system, and last connects them to the
 * shared templates, the HUD and the cameras. The order matters: damage() needs the root, and
 * templates() copies the muzzle points that rifle() has set. Both rifles take their moves from
 * rifleClips(), one through Animation and the other through an Animator. The returned SniperRig
 * holds plain pointers to scene objects and owns none of them.
 */
#include "content/sniper/SniperRig.h"

#include <memory>
#include <string>

#include "combat/CharacterMotor.h"
#include "combat/CombatNames.h"
#include "combat/DamageManager.h"
#include "combat/FPSController.h"
#include "combat/FPSInputController.h"
#include "combat/FPSPlayer.h"
#include "combat/GunHanddle.h"
#include "combat/GunMecanim.h"
#include "combat/PainFade.h"
#include "combat/SniperBullet.h"
#include "combat/WeaponEffects.h"
#include "content/audio/SynthClips.h"
#include "content/rig/RigAssets.h"
#include "content/rig/RigEffects.h"
#include "content/rig/RigPool.h"
#include "content/sniper/SniperHud.h"
#include "enemies/CharacterStats.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content::sniper {

namespace {

using namespace engine;

constexpr Color kStock{0.32f, 0.22f, 0.13f, 1}, kSteel{0.12f, 0.13f, 0.14f, 1};
constexpr Color kCarbineBody{0.28f, 0.3f, 0.22f, 1}, kBrass{0.8f, 0.62f, 0.25f, 1};
constexpr Color kCamo{0.36f, 0.4f, 0.26f, 1}, kCamoDark{0.26f, 0.3f, 0.2f, 1};
constexpr Vec3 kRifleAt{0.13f, kSettle - 0.15f, 0.45f};  ///< m from the pivot: below the eye

/// A part of a model: a primitive of `size` at `at` under `parent`, no collider.
GameObject& part(Scene& s, const char* name, GameObject& parent, PrimitiveType shape,
                 const Vec3& at, const Vec3& size, const Color& color, const Vec3& euler = {}) {
    GameObject& g = s.create(name, &parent);
    // The layer is copied once, here, so a parent must have its layer set before its parts are
    // made. Otherwise a rifle part would miss the view layer and be drawn by the wrong camera.
    g.setLayer(parent.layer());
    g.transform().setLocalPosition(at);
    g.transform().setLocalEulerAngles(euler);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(shape).material().color = color;
    return g;
}

/// A once-playing clip of the model part "Model" through (time, value) keys per channel.
struct Channel {
    // Names a channel of the model's local transform. The values are absolute, and since "Model"
    // rests at zero, keys that start and end at 0 bring it back to rest.
    const char* property;
    std::initializer_list<std::pair<float, float>> keys;
};
std::shared_ptr<AnimationClip> clip(const char* name, float length,
                                    std::initializer_list<Channel> channels) {
    auto c = std::make_shared<AnimationClip>(name, length, WrapMode::Once);
    for (const Channel& ch : channels) {
        std::vector<CurveKey> keys;
        for (auto [t, v] : ch.keys)
            keys.push_back({t, v});
        // "Model" is looked up from the object that carries the Animation or Animator, so rifle()
        // must keep a child of exactly that name or the curves move nothing.
        c->addCurve("Model", ch.property, Curve(std::move(keys)));
    }
    return c;
}

/// The rifle's moves: the kick of a shot, the bolt's roll, the reload's dip.
std::vector<std::shared_ptr<AnimationClip>> rifleClips() {
    // Idle must stay first: carbineController() takes element 0 as the resting state and treats
    // all later ones as triggered moves. In each triggered move the last key falls on the clip's
    // length, for example 0.3 s for Shoot, so the model is back at rest when the clip ends.
    return {
        clip("Idle", 1, {{"localPosition.z", {{0, 0}, {1, 0}}}}),
        clip("Shoot", 0.3f,
             {{"localPosition.z", {{0, 0}, {0.05f, -0.06f}, {0.3f, 0}}},
              {"localEulerAngles.x", {{0, 0}, {0.05f, -6}, {0.3f, 0}}}}),
        clip("Bolt", 0.6f, {{"localEulerAngles.z", {{0, 0}, {0.25f, 18}, {0.6f, 0}}}}),
        clip("Reload", 1.4f,
             {{"localPosition.y", {{0, 0}, {0.4f, -0.16f}, {1.0f, -0.16f}, {1.4f, 0}}},
              {"localEulerAngles.x", {{0, 0}, {0.4f, 20}, {1.0f, 20}, {1.4f, 0}}}}),
    };
}

/// The carbine's animator: each trigger plays its clip from rest and returns; the death's
/// "sniperhide" lowers the rifle out of view.
std::shared_ptr<const AnimatorController> carbineController() {
    auto ctl = std::make_shared<AnimatorController>("SniperCarbine");
    for (std::string_view t : {game::GunMecanim::kShootTrigger, game::GunMecanim::kBoltTrigger,
                               game::GunMecanim::kReloadTrigger})
        ctl->addTrigger(std::string(t));
    ctl->addBool(std::string(game::GunMecanim::kRifleBool));
    AnimatorLayer& layer = ctl->addLayer("Base");
    const auto clips = rifleClips();
    // The clips are made to play once, so the resting state has to ask for looping itself.
    layer.addState("Idle", clips[0]).loop = true;
    for (size_t i = 1; i < clips.size(); ++i)
        layer.addState(std::string(clips[i]->name), clips[i]);
    // No transition leads in or out of this state, so it has to be played by name, and the rifle
    // then stays half a metre down. It is kept out of rifleClips() so that the loop below does not
    // give it a trigger and a way back to Idle.
    layer.addState(std::string(game::DamageManager::kHideState),
                   clip("sniperhide", 0.5f, {{"localPosition.y", {{0, 0}, {0.5f, -0.5f}}}}));
    for (size_t i = 1; i < clips.size(); ++i) {
        const std::string name(clips[i]->name);
        // The clip's name serves as both state name and trigger name, so "Shoot", "Bolt" and
        // "Reload" must match the GunMecanim trigger constants registered above. Renaming a clip
        // alone would leave its transition waiting on a parameter that was not added.
        layer.findState("Idle")->addTransition(name).when(ConditionMode::If, name).fade(0.05f);
        // Leaves at normalized time 1, when the clip has run through, and needs no condition.
        layer.findState(name)->addTransition("Idle").exitAt(1).fade(0.05f);
    }
    return ctl;
}

/// The scope's picture: black outside a round view, a thin cross and a dot.
std::shared_ptr<Texture> scopeTexture() {
    constexpr int n = 256;
    auto t = std::make_shared<Texture>(n, n, 0x00000000u);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = float(x) - n / 2.0f, dy = float(y) - n / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The clear circle has a radius of 256 * 0.3 = 76.8 pixels around (128, 128). Pixel
            // (205, 128) is 77 away and turns black as outside; (204, 128) is 76 away and is black
            // only because it lies on the cross.
            const bool outside = d > n * 0.3f;
            // Offsets are whole numbers, so below 0.6 only offset 0 passes and each line is one
            // pixel wide. The dot's limit of 1.5 takes in the diagonal neighbours at 1.41, which
            // makes a 3 by 3 block.
            const bool cross = (std::abs(dx) < 0.6f || std::abs(dy) < 0.6f) && d < n * 0.3f;
            if (outside || cross || d < 1.5f) t->setPixel(x, y, 0x000000ffu);
        }
    return t;
}

struct RifleDef {
    const char* name;
    bool animator;  ///< the carbine: an animator; the rifle: clips
    Color body;
    float barrel;  ///< m
};

/// One rifle under `holder` with its model on the rifles' view layer, its flash and case
/// points and its sounds.
game::Gun& rifle(Scene& s, GameObject& holder, const RifleDef& d, audio::SynthClips& clips) {
    GameObject& g = s.create(d.name, &holder);
    g.setLayer(kRifleViewLayer);
    g.transform().setLocalPosition(kRifleAt);
    GameObject& model = s.create("Model", &g);
    model.setLayer(kRifleViewLayer);
    part(s, "Stock", model, PrimitiveType::Box, {0, -0.02f, -0.18f}, {0.05f, 0.09f, 0.34f},
         d.animator ? d.body : kStock);
    part(s, "Receiver", model, PrimitiveType::Box, {0, 0, 0.06f}, {0.045f, 0.06f, 0.2f}, d.body);
    // The barrel starts at the receiver's front face, 0.06 + 0.2 / 2 = 0.16. The cylinder is two
    // units tall before scaling, hence half the length as its scale, and the 90 degree turn lays
    // it along z. For the 0.55 m barrel the centre is at 0.435 and the front end at 0.71, where
    // the muzzle point goes.
    part(s, "Barrel", model, PrimitiveType::Cylinder, {0, 0.01f, 0.16f + d.barrel / 2},
         {0.02f, d.barrel / 2, 0.02f}, kSteel, {90, 0, 0});
    part(s, "Scope", model, PrimitiveType::Cylinder, {0, 0.065f, 0.06f}, {0.045f, 0.13f, 0.045f},
         kSteel, {90, 0, 0});
    part(s, "Bolt Handle", model, PrimitiveType::Box, {0.04f, 0.01f, -0.01f},
         {0.05f, 0.015f, 0.015f}, kSteel);
    // The muzzle and the ejector hang under the model, not the rifle's root, so they follow the
    // kick and the reload dip.
    GameObject& muzzle = s.create("Muzzle", &model);
    muzzle.transform().setLocalPosition({0, 0.01f, 0.16f + d.barrel});
    GameObject& ejector = s.create("Shell Spawn", &model);
    ejector.transform().setLocalPosition({0.04f, 0.02f, 0.04f});
    g.addComponent<AudioSource>().playOnAwake = false;

    game::Gun* gun = nullptr;
    if (d.animator) {
        g.addComponent<Animator>().setRuntimeAnimatorController(carbineController());
        auto& m = g.addComponent<game::GunMecanim>();
        m.animator = g.getComponent<Animator>();
        // GunMecanim is a Gun, so both branches end in the same pointer and the setup below serves
        // either rifle.
        gun = &m;
    } else {
        auto& anim = g.addComponent<Animation>();
        for (auto& c : rifleClips())
            anim.addClip(c);
        // Without this a clip could start by itself; the moves are left for the gun to start.
        anim.playAutomatically = false;
        gun = &g.addComponent<game::Gun>();
        gun->AnimationObject = &anim;
    }
    gun->MuzzlePoint = &muzzle;
    gun->ShellSpawn = &ejector;
    gun->ZoomFOVLists.assign(std::begin(kScopeSteps), std::end(kScopeSteps));
    // Starts with a full magazine: five rounds loaded out of five.
    gun->Clip = 5;
    gun->ClipSize = 5;
    gun->CrosshairImg = rig::crosshairTexture();
    gun->CrosshairZoom = scopeTexture();
    gun->SoundGunFire = clips.get("shot", synth::shot, synth::Weapon::Sniper);
    gun->SoundBoltStart = gun->SoundBoltEnd =
        clips.get("reload", synth::reload, synth::Reload::Bolt);
    gun->SoundReloadStart = clips.get("reload", synth::reload, synth::Reload::MagazineOut);
    gun->SoundReloadEnd = clips.get("reload", synth::reload, synth::Reload::MagazineIn);
    return *gun;
}

/// The ordinary bullet, the muzzle flash and the case the rifles spawn.
void templates(Scene& s, std::initializer_list<game::Gun*> guns) {
    GameObject& bullet = s.createTemplate("SniperBullet");
    bullet.addComponent<game::SniperBullet>();
    part(s, "Tracer", bullet, PrimitiveType::Capsule, {}, {0.02f, 0.15f, 0.02f},
         {1, 0.85f, 0.4f, 1}, {90, 0, 0});
    GameObject& flash = s.createTemplate("MuzzleFlash");
    // Set before the glow is added, so that the glow inherits it and is drawn by the rifles' view
    // camera along with the barrel it sits on.
    flash.setLayer(kRifleViewLayer);
    part(s, "Glow", flash, PrimitiveType::Sphere, {0, 0, 0.04f}, {0.08f, 0.08f, 0.14f},
         {1, 0.75f, 0.3f, 1})
        .getComponent<MeshRenderer>()
        ->material()
        .lit = false;
    GameObject& shell = s.createTemplate("RifleCase");
    shell.transform().setLocalScale({0.012f, 0.03f, 0.012f});
    shell.addComponent<MeshRenderer>(PrimitiveType::Cylinder).material().color = kBrass;
    shell.addComponent<BoxCollider>();
    shell.addComponent<Rigidbody>().setMass(0.02f);
    rig::setUpSpentShell(s, shell);
    // Both rifles point at the same three templates, so a change to one of them shows on both. The
    // action-shot muzzle point is a copy of the normal one, which is why this must run after
    // rifle().
    for (game::Gun* g : guns) {
        g->Bullets = &bullet;
        g->MuzzleFX = g->Muzzle_ActionCam = &flash;
        g->MuzzlePoint_ActionCam = g->MuzzlePoint;
        g->Shell = &shell;
    }
}

/// A dead body lying where the rig stood: parts named as the rig's, so that they take its pose.
GameObject& deadBody(Scene& s, const char* name, const Color& color) {
    GameObject& body = s.createTemplate(name);
    part(s, "Body", body, PrimitiveType::Capsule, {0, 0.25f, 0.3f}, {0.5f, 0.9f, 0.35f}, color,
         {90, 0, 0});
    GameObject& pivot = s.create("Pivot", &body);
    // The offset is measured from the pivot's height in the rig: once the pivot takes that pose at
    // 1.44 m, the helmet's centre lies at 1.44 - 1.25 = 0.19 m, close to the ground. In the
    // template itself the pivot stays at the body's origin.
    part(s, "Helmet", pivot, PrimitiveType::Sphere, {0, -1.25f, 1.1f}, {0.3f, 0.26f, 0.32f},
         kCamoDark);
    return body;
}

// Needs r.root to be set. The health bar and pain overlay may be null: the bar is then left unset
// and the fade component is not looked up.
void damage(Scene& s, SniperRig& r, const SniperHud& hud) {
    auto& dm = r.root->addComponent<game::DamageManager>();
    dm.hp = kRigHitPoints;
    dm.IsPlayer = true;
    if (hud.healthBar) dm.HealthBar = &hud.healthBar->gameObject();
    dm.painFadeObj = hud.painFade;
    if (hud.painFade) dm.painFadeComponent = hud.painFade->getComponent<game::PainFade>();
    dm.PainColor = {0.8f, 0, 0, 0.45f};
    dm.deadbody = {&deadBody(s, "Dead Sniper A", kCamo), &deadBody(s, "Dead Sniper B", kCamoDark)};
    dm.DeactiveObj = {hud.controls};
    r.damage = &dm;
}

}  // namespace

SniperRig buildSniperRig(Scene& s, const SniperHud& hud, const Vec3& feet) {
    audio::SynthClips clips(s.engine().resources());
    SniperRig r;
    GameObject& root = s.create("ControlSniper");
    r.root = &root;
    root.setTag(std::string(game::tag::kPlayer));
    root.setLayer(game::layer::kPlayer);
    root.transform().setPosition(feet);
    auto& cc = root.addComponent<CharacterController>();
    // Below the scope camera, so that the scope's rays start outside it.
    cc.setCenter({0, 0.8f, 0});
    // The capsule reaches from the feet to 0.8 + 0.8 = 1.6 m, while the settled camera is at 1.44
    // + 0.3 = 1.74 m, leaving 0.14 m between them. Raising the height or lowering the eye uses up
    // that gap.
    cc.setHeight(1.6f);
    cc.setRadius(0.35f);
    root.addComponent<game::CharacterMotor>();
    auto& look = root.addComponent<game::FPSController>();
    root.addComponent<game::FPSInputController>();
    r.set = &root.addComponent<game::GunHanddle>();
    root.addComponent<game::FPSPlayer>().Sniper = true;
    root.addComponent<game::CharacterStats>();
    rig::fillWeaponEffects(s, root.addComponent<game::WeaponEffects>());
    damage(s, r, hud);

    // The pivot turns; its first child holds the rifles, its second is the scope camera.
    GameObject& pivot = s.create("Pivot", &root);
    r.pivot = &pivot;
    pivot.transform().setLocalPosition({0, kEyeHeight, 0});
    look.FPSmain = &pivot;
    // Creation order sets child order, so the holder has to be made before the scope camera to
    // stay the pivot's first child.
    GameObject& holder = s.create("Rifles", &pivot);
    GameObject& cam = s.create("Scope Camera", &pivot);
    cam.setTag(std::string(Camera::kMainCameraTag));
    r.camera = &cam.addComponent<Camera>();
    r.camera->nearClipPlane = 0.05f;
    // The two cameras split the scene by layer: this one skips the rifles' layer and the view
    // camera below draws nothing else, so a rifle is not drawn twice.
    r.camera->cullingMask &= ~(1u << kRifleViewLayer);
    cam.addComponent<AudioListener>();
    look.FPSCamera = r.camera;
    GameObject& view = s.create("Rifle View", &pivot);
    view.transform().setLocalPosition({0, kSettle, 0});  // where the scope camera settles
    auto& gunView = view.addComponent<Camera>();
    gunView.depth = 1;
    gunView.nearClipPlane = 0.02f;
    // Clearing only depth keeps the picture already drawn and puts the rifle over it, so nearby
    // sandbags cannot cut into the model.
    gunView.clearFlags = Camera::ClearFlags::DepthOnly;
    gunView.cullingMask = 1u << kRifleViewLayer;
    look.GunView = &gunView;

    r.rifle = &rifle(s, holder, {"Rifle", false, kSteel, 0.55f}, clips);
    r.carbine = &rifle(s, holder, {"Carbine", true, kCarbineBody, 0.4f}, clips);
    r.carbine->SemiAuto = false;
    templates(s, {r.rifle, r.carbine});
    r.set->FPScamera = r.camera;
    // The order is the rifles' order in the set: the bolt-action rifle first, the carbine second.
    r.set->Guns = {r.rifle, r.carbine};
    for (game::Gun* g : {r.rifle, r.carbine}) {
        g->texOBJ = hud.readout;
        g->gameplayGUI = hud.group;
        g->ActionCam_painFadeComponenet = hud.painFade;
        // The slider is optional; the check avoids asking a null slider for its object.
        if (hud.zoomSlider) g->ZOOMSlider = &hud.zoomSlider->gameObject();
        g->inputControl = root.getComponent<game::FPSInputController>();
        g->NormalCamera = r.camera;
    }
    // The action-shot model and slow bullet are not set here; the scene's build() adds them to
    // both rifles afterwards, because that kit is made from this rig's camera.
    return r;
}

}  // namespace content::sniper
