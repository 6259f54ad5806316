/*
 * Builds a small test course for a first-person body: ground, a low tunnel, a climbable tower, and
 * the player with camera, rifle, sounds and corpse. The parts are wired by plain pointers, which
 * fixes the order of construction: the HUD comes first because the body writes to its text and
 * flash, and the body comes before the tower because the ladder needs its climber. Positions are
 * derived from the constants in the header, so the tunnel, tower and ladder move together with
 * them.
 */
#include "content/alt/AltCourse.h"

#include <memory>
#include <string>

#include "combat/CombatNames.h"
#include "combat/LadderVolume.h"
#include "combat/camerarotate.h"
#include "combat/playercontroller.h"
#include "combat/playerrotate.h"
#include "combat/weaponselector.h"
#include "content/alt/AltHud.h"
#include "content/audio/SynthClips.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/soldiers/YardKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace content::alt {

namespace {

using namespace engine;
using soldiers::yardBlock;

constexpr Color kConcrete{0.62f, 0.6f, 0.56f, 1}, kBrick{0.55f, 0.33f, 0.26f, 1};
constexpr Color kSteel{0.28f, 0.3f, 0.32f, 1}, kRifle{0.16f, 0.16f, 0.15f, 1};
constexpr Color kUniform{0.3f, 0.36f, 0.22f, 1};

/// A box that is only seen (no collider).
GameObject& shape(Scene& s, const std::string& name, GameObject* parent, const Vec3& local,
                  const Vec3& size, const Color& color) {
    GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(local);
    // The size goes in as local scale, so it holds only under a parent of scale 1; a scaled parent
    // would stretch the box and shift its offset.
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    return g;
}

/// The tunnel: two walls and a slab whose underside lies kTunnelCeiling above the floor.
void tunnel(Scene& s) {
    const float zMid = kTunnelMouth + kTunnelLength / 2;
    // Half the passage plus half the wall's thickness: 1 + 0.25 = 1.25, so the inner faces lie at
    // -1 and 1 and the passage is exactly kTunnelWidth wide.
    const float wallX = kTunnelWidth / 2 + 0.25f;
    for (float x : {-wallX, wallX})
        yardBlock(s, "Tunnel Wall", {x, 1, zMid}, {0.5f, 2, kTunnelLength}, kConcrete, "Stone", 0,
                  look::Pattern::Concrete, 1);
    // The slab is 0.5 thick, so a centre at 1.5 + 0.25 = 1.75 puts its underside at 1.5 and its
    // top at 2, level with the walls. The extra 1 in width reaches the walls' outer faces at 1.5
    // on either side.
    yardBlock(s, "Tunnel Roof", {0, kTunnelCeiling + 0.25f, zMid},
              {kTunnelWidth + 1, 0.5f, kTunnelLength}, kConcrete, "Stone", 0,
              look::Pattern::Concrete, 1);
}

/// The tower and, on its near face, the ladder: rails and rungs to see, and the volume that
/// holds the climber to its line.
void tower(Scene& s, game::playercontroller& climber) {
    const float zMid = kTowerFace + kTowerSize / 2;
    yardBlock(s, "Tower", {0, kTowerHeight / 2, zMid}, {kTowerSize, kTowerHeight, kTowerSize},
              kBrick, "Stone", 0, look::Pattern::Concrete, 2);
    GameObject& ladder = s.create(std::string(kLadder));
    // The ladder's origin is at half the tower's height, 24, and 0.5 in front of the face. Rails
    // and rungs sit 0.4 further on, at z 9.9, so they stand just clear of the wall at 10.
    ladder.transform().setPosition({0, kTowerHeight / 2, kTowerFace - 0.5f});
    for (float x : {-0.35f, 0.35f})
        shape(s, "Rail", &ladder, {x, 0, 0.4f}, {0.06f, kTowerHeight, 0.06f}, kSteel);
    // Here y is measured from the ground, while the rungs are placed from the ladder's middle,
    // hence the subtraction: the first rung, 0.3 up, gets local y 0.3 - 24 = -23.7.
    for (float y = 0.3f; y < kTowerHeight; y += 0.35f)
        shape(s, "Rung", &ladder, {0, y - kTowerHeight / 2, 0.4f}, {0.7f, 0.04f, 0.04f}, kSteel);
    auto& volume = ladder.addComponent<game::LadderVolume>();
    volume.extents = {0.6f, kTowerHeight / 2, 0.5f};
    // A non-owning link to the one body this ladder serves; the body must already exist when the
    // tower is built.
    volume.climber = &climber;
}

// The controller declares three parameters but has a single looping state and no transitions, so
// setting them moves nothing. The names must stay as they are for code that sets them by name.
// Each call makes a separate controller.
std::shared_ptr<const AnimatorController> bodyAnimator() {
    auto ctl = std::make_shared<AnimatorController>("AltBody");
    ctl->addBool("jump").addBool("grounded").addFloat("speed");
    ctl->addLayer("Base").addState("Idle").loop = true;
    return ctl;
}

/// The body with its controller, look, weapon, animators, sounds and corpse.
game::playercontroller& body(Scene& s, const AltHud& hud) {
    audio::SynthClips clips(s.engine().resources());
    using synth::Surface;

    GameObject& corpse = s.createTemplate(std::string(kCorpse));
    shape(s, "Body", &corpse, {0, 0.2f, 0.9f}, {0.5f, 0.35f, 1.8f}, kUniform);
    GameObject& deathCam = s.create("Corpse Camera", &corpse);
    deathCam.setTag(std::string(Camera::kMainCameraTag));
    // From 3 up and 2.5 back, a view pitched 45 degrees down meets the floor at z = 0.5, on the
    // lying body, which spans z 0 to 1.8.
    deathCam.transform().setLocalPosition({0, 3, -2.5f});
    deathCam.transform().setLocalRotation(Quat::euler(45, 0, 0));
    deathCam.addComponent<Camera>();
    deathCam.addComponent<AudioListener>();

    GameObject& root = s.create(std::string(kBody));
    root.setLayer(game::layer::kPlayer);
    auto& cc = root.addComponent<CharacterController>();
    cc.setRadius(0.4f);
    cc.setHeight(2);
    // Half the height as centre puts the capsule's bottom at the root's origin, so the root's
    // position is where the feet are. At 2 high the standing capsule is taller than the tunnel's
    // 1.5.
    cc.setCenter({0, 1, 0});
    root.addComponent<game::playerrotate>();
    auto& selector = root.addComponent<game::weaponselector>();
    auto& pc = root.addComponent<game::playercontroller>();

    GameObject& head = s.create("Head", &root);
    head.transform().setLocalPosition({0, 1.6f, 0});
    head.addComponent<Animator>().setRuntimeAnimatorController(bodyAnimator());
    GameObject& cam = s.create(std::string(kCamera), &root);
    cam.setTag(std::string(Camera::kMainCameraTag));
    // The standing eye height is read from the controller's own field, so the controller has to be
    // added before the camera is placed.
    cam.transform().setLocalPosition({0, pc.camerahighposition, 0});
    cam.addComponent<Camera>().nearClipPlane = 0.05f;
    cam.addComponent<AudioListener>();
    cam.addComponent<game::camerarotate>();
    // Hanging the weapon under the camera makes it follow every turn of the view; its own animator
    // can move it without moving the camera.
    GameObject& weaponRoot = s.create("WeaponRoot", &cam);
    weaponRoot.addComponent<Animator>().setRuntimeAnimatorController(bodyAnimator());
    GameObject& rifle = s.create("AltRifle", &weaponRoot);
    rifle.transform().setLocalPosition({0.24f, -0.26f, 0.6f});
    shape(s, "Receiver", &rifle, {}, {0.07f, 0.1f, 0.5f}, kRifle);
    shape(s, "Barrel", &rifle, {0, 0.02f, 0.4f}, {0.03f, 0.03f, 0.4f}, kRifle);
    shape(s, "Stock", &rifle, {0, -0.03f, -0.33f}, {0.06f, 0.12f, 0.2f}, kRifle);
    // The rifle is the only entry, so there is no second weapon to change to.
    selector.weapons.push_back(&rifle);

    pc.mycamera = &cam;
    // View and recoil share one camera object here, so whatever is done to either reaches the same
    // transform.
    pc.recoilCamera = &cam;
    pc.weaponroot = &weaponRoot;
    pc.head = &head;
    pc.Deadplayer = &corpse;
    pc.falldamage = kFallDamage;
    pc.mask = 1u << 0;  // the course's solid surfaces
    pc.healthtext = hud.health;
    pc.painflashtexture = hud.painFlash;
    // Steps and voice get separate sources, so one can sound while the other plays. With
    // playOnAwake off, neither starts by itself on load.
    auto& steps = root.addComponent<AudioSource>();
    steps.playOnAwake = false;
    auto& voice = root.addComponent<AudioSource>();
    voice.playOnAwake = false;
    pc.myAudioSource = &steps;
    pc.myAudioSource2 = &voice;
    // Surface and number together form the cache key. The walk and climb clips both use 0 but
    // differ in surface, so they stay separate clips; two lines with equal arguments would share
    // one.
    pc.walkloop = clips.get("footstep", synth::footstep, Surface::Concrete, 0);
    pc.runloop = clips.get("footstep", synth::footstep, Surface::Concrete, 1);
    pc.crouchloop = clips.get("footstep", synth::footstep, Surface::Dirt, 2);
    pc.climbloop = clips.get("footstep", synth::footstep, Surface::Metal, 0);
    pc.jumpclip = clips.get("footstep", synth::footstep, Surface::Grass, 3);
    pc.landclip = clips.get("footstep", synth::footstep, Surface::Dirt, 4);
    for (int cue = 0; cue < 3; ++cue)
        pc.hurtsounds.push_back(clips.get("voice", synth::voiceCue, cue));
    return pc;
}

}  // namespace

void build(Scene& s) {
    // The time step and frame rate belong to the engine's clock, not to this scene's objects.
    s.engine().time().setFixedDeltaTime(soldiers::kYardFixedStep);
    s.engine().time().setTargetFrameRate(soldiers::kYardFrameRate);
    look::addDaylight(s, {.sun = Quat::euler(45, -30, 0), .fogStart = 60, .fogEnd = 200});
    // A centre at -0.5 with a height of 1 puts the ground's top at y = 0, the level from which the
    // tunnel and tower heights are counted.
    yardBlock(s, "Ground", {0, -0.5f, 20}, {80, 1, 100}, {0.44f, 0.5f, 0.32f, 1}, "Grass", 0,
              look::Pattern::Dirt, 4);
    tunnel(s);
    const AltHud hud = buildAltHud(s);
    game::playercontroller& pc = body(s, hud);
    tower(s, pc);
}

void registerAltCourse(SceneRegistry& registry) {
    registry.add(std::string(kScene), build);
}

}  // namespace content::alt
