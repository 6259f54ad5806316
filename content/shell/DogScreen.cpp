/*
 * Builds the dog-selection screen in two halves: cages, gates and placeholder dogs in the world,
 * far from the menu, and buttons with a lock panel on the UI. buildDogScreen adds the DogSelection
 * component first, because worldOf fills its lists and the buttons call its methods. Those lists
 * run in parallel, so index i means the same dog, gate and markers throughout. The animation clips
 * find joints by object name, which ties dogClips to dog and gateController to cage. The howl and
 * the gate rattle are computed sample by sample and fetched through SynthClips.
 */
#include "content/shell/DogScreen.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/audio/SynthClips.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Curve.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "store/DogSelection.h"
#include "store/StoreNames.h"

namespace content::shell {

using engine::Color;
using engine::Curve;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;
using engine::WrapMode;
using ui::kBottom;
using ui::kTop;
using ui::UiBuilder;
namespace M = game::method;

namespace {

// The cages stand well aside from the menu's view; sizes are in the screen's units, where a
// dog runs 200 a second and counts as arrived within 1, so the way out takes about a second.
constexpr float kCageX0 = 2000, kCageSpacing = 300;
constexpr Vec3 kCageSize{240, 180, 240};
// A dog inside stands at z -140 and one outside at z 60, 200 units apart; the gate's plane at -5
// lies between them, so a dog crosses it on the way.
constexpr float kInZ = -140, kOutZ = 60, kGateZ = -5;
constexpr Vec3 kCameraOffset{0, 120, 380};
constexpr Vec3 kCameraEuler{12, 180, 0};  ///< looking back at the cage fronts
constexpr float kGateSeconds = 0.4f;
constexpr float kRate = 22050;  ///< Hz of the made-up clips

struct DogLook {
    const char* name;
    Color coat, dark;
    float size;  ///< times the shepherd's build
};
// The row number is the dog's index in DogSelection, so the order counts. If kDogs grew without a
// new row, the array would still compile, with a null name and a size of 0 in the added place.
constexpr DogLook kDogs[game::DogSelection::kDogs] = {
    {"GermanShepherd", {0.62f, 0.45f, 0.25f, 1}, {0.12f, 0.1f, 0.08f, 1}, 1},
    {"Doberman", {0.1f, 0.08f, 0.07f, 1}, {0.55f, 0.3f, 0.15f, 1}, 1},
    {"PitBull", {0.55f, 0.55f, 0.55f, 1}, {0.9f, 0.9f, 0.88f, 1}, 0.85f},
    {"Wolf", {0.6f, 0.62f, 0.64f, 1}, {0.3f, 0.3f, 0.32f, 1}, 1.1f},
};

GameObject& mesh(engine::Scene& s, GameObject& parent, const char* name, PrimitiveType shape,
                 const Vec3& pos, const Vec3& scale, Color color) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalScale(scale);
    g.addComponent<engine::MeshRenderer>(shape).material().color = color;
    return g;
}

GameObject& pivot(engine::Scene& s, GameObject& parent, const char* name, const Vec3& pos) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(pos);
    return g;
}

std::shared_ptr<engine::AnimationClip> clip(const char* name, float length, WrapMode wrap) {
    return std::make_shared<engine::AnimationClip>(name, length, wrap);
}

/// A swing of `degrees` and back, `times` over the clip's length.
Curve swing(float length, float degrees, int times = 1, float rest = 0) {
    std::vector<engine::CurveKey> keys;
    // Writes four keys per swing and a closing one, evenly spaced, so the curve starts and ends at
    // rest. For length 0.8, degrees 14 and times 2 that is nine keys 0.1 s apart: 0, 14, 0, -14,
    // 0, 14, 0, -14, 0. times must be at least 1, as it divides the length.
    for (int k = 0; k <= 4 * times; ++k) {
        const float phase[] = {0, 1, 0, -1};
        keys.push_back({length * float(k) / float(4 * times), rest + degrees * phase[k % 4]});
    }
    return Curve(keys);
}

/// The named clips of a dog: running, waiting, greeting and howling.
void dogClips(engine::Animation& anim) {
    // These must match the names of the joints that dog() creates, as a curve finds its target by
    // name.
    const char* legs[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    auto run = clip("Run", 0.4f, WrapMode::Once);
    // Diagonal legs move together, as in a trot: the front left and back right swing one way while
    // the other two swing the opposite way.
    for (int i = 0; i < 4; ++i)
        run->addCurve(legs[i], "localEulerAngles.x", swing(0.4f, (i == 0 || i == 3) ? 35 : -35));
    run->addCurve("Tail", "localEulerAngles.x", Curve::constant(0, 0.4f, -30));

    auto idle = [](const char* name, float length, float wag) {
        auto c = clip(name, length, WrapMode::Loop);
        c->addCurve("Tail", "localEulerAngles.z", swing(length, wag, 2));
        c->addCurve("Head", "localEulerAngles.x", swing(length, 3));
        return c;
    };
    auto nod = [](const char* name, float length, int times, float degrees) {
        auto c = clip(name, length, WrapMode::Once);
        c->addCurve("Head", "localEulerAngles.x", swing(length, degrees, times));
        return c;
    };
    auto head = [](const char* name, float length, float from, float to) {
        auto c = clip(name, length, WrapMode::Once);
        c->addCurve("Head", "localEulerAngles.x", Curve::easeInOut(0, from, length, to));
        return c;
    };
    constexpr float kHowlUp = -45;  ///< degrees: the muzzle raised
    for (auto c : {run, idle("Idled", 2, 20), idle("Simple Idle", 1.5f, 35),
                   nod("Attack", 0.8f, 2, 14), nod("Barking", 0.6f, 2, 10),
                   head("start Howling", 0.5f, 0, kHowlUp), head("End Howling", 0.5f, kHowlUp, 0)})
        anim.addClip(c);
    auto howl = clip("Howling", 0.8f, WrapMode::Once);
    // Swings between -49 and -41 degrees and begins and ends at -45, where "start Howling" stops
    // and "End Howling" sets out, so the three clips join without a jerk.
    howl->addCurve("Head", "localEulerAngles.x", swing(0.8f, 4, 1, kHowlUp));
    anim.addClip(howl);
}

/// A four-legged placeholder: body, head with snout and ears, legs and tail, facing +z.
GameObject& dog(engine::Scene& s, const DogLook& look, const Vec3& at) {
    GameObject& root = s.create(look.name);
    root.transform().setPosition(at);
    root.transform().setLocalScale({look.size, look.size, look.size});
    mesh(s, root, "Body", PrimitiveType::Capsule, {0, 62, 0}, {34, 45, 34}, look.coat)
        .transform()
        .setLocalEulerAngles({90, 0, 0});
    GameObject& head = pivot(s, root, "Head", {0, 80, 46});
    mesh(s, head, "Skull", PrimitiveType::Sphere, {0, 8, 6}, {26, 26, 30}, look.coat);
    mesh(s, head, "Snout", PrimitiveType::Box, {0, 2, 24}, {13, 11, 20}, look.dark);
    mesh(s, head, "EarL", PrimitiveType::Box, {-8, 24, 2}, {5, 14, 7}, look.dark);
    mesh(s, head, "EarR", PrimitiveType::Box, {8, 24, 2}, {5, 14, 7}, look.dark);
    const struct {
        const char* name;
        float x, z;
    } legs[] = {{"LegFL", -11, 28}, {"LegFR", 11, 28}, {"LegBL", -11, -28}, {"LegBR", 11, -28}};
    for (const auto& l : legs) {
        // The joint sits at hip height, 52, and the leg mesh is centred 26 below it, so a turn of
        // the joint swings the leg from the top. Before the dog's own scale, the paw's centre ends
        // up 2 above the ground.
        GameObject& hip = pivot(s, root, l.name, {l.x, 52, l.z});
        mesh(s, hip, "Leg", PrimitiveType::Cylinder, {0, -26, 0}, {9, 26, 9}, look.coat);
        mesh(s, hip, "Paw", PrimitiveType::Box, {0, -50, 3}, {10, 5, 13}, look.dark);
    }
    GameObject& tail = pivot(s, root, "Tail", {0, 70, -44});
    mesh(s, tail, "TailMesh", PrimitiveType::Cylinder, {0, 0, -16}, {5, 16, 5}, look.dark)
        .transform()
        .setLocalEulerAngles({-60, 0, 0});
    auto& anim = root.addComponent<engine::Animation>();
    anim.playAutomatically = false;
    dogClips(anim);
    return root;
}

std::shared_ptr<const engine::AnimatorController> gateController() {
    auto move = [](const char* name, float from, float to) {
        // ClampForever holds the last key, so a gate stays open or shut after its 0.4 s move. With
        // a cage height of 180 the bars run between y 90, shut, and y 160, open.
        auto c = clip(name, kGateSeconds, WrapMode::ClampForever);
        c->addCurve("Bars", "localPosition.y", Curve::easeInOut(0, from, kGateSeconds, to));
        return c;
    };
    auto ctl = std::make_shared<engine::AnimatorController>("DogGate");
    engine::AnimatorLayer& base = ctl->addLayer("Gate");
    base.addState(game::DogSelection::kCloseGate,
                  move(game::DogSelection::kCloseGate, kCageSize.y - 20, kCageSize.y / 2));
    base.addState(game::DogSelection::kOpenGate,
                  move(game::DogSelection::kOpenGate, kCageSize.y / 2, kCageSize.y - 20));
    return ctl;
}

/// A cage open at the front (+z) with a gate of bars that slides up.
GameObject& cage(engine::Scene& s, int i, float x) {
    GameObject& c = s.create("Cage" + std::to_string(i + 1));
    // The cage's origin is at z -120, so its side walls reach from -220 to 20: the gate at -5
    // closes it just inside the front edge, and a dog that is out, at 60, stands clear.
    c.transform().setPosition({x, 0, kInZ + 20});
    const Color wall{0.32f, 0.34f, 0.3f, 1}, metal{0.5f, 0.52f, 0.55f, 1};
    const float w = kCageSize.x, h = kCageSize.y, d = kCageSize.z;
    mesh(s, c, "Back", PrimitiveType::Box, {0, h / 2, -d / 2 + 40}, {w, h, 10}, wall);
    mesh(s, c, "Left", PrimitiveType::Box, {-w / 2, h / 2, 20}, {10, h, d}, wall);
    mesh(s, c, "Right", PrimitiveType::Box, {w / 2, h / 2, 20}, {10, h, d}, wall);
    mesh(s, c, "Roof", PrimitiveType::Box, {0, h, 20}, {w + 10, 10, d}, wall);
    mesh(s, c, "Floor", PrimitiveType::Box, {0, 1, 20}, {w, 2, d}, {0.45f, 0.4f, 0.32f, 1});

    // The gate is an object of its own beside the cage, and it is what the function returns:
    // DogSelection is handed gates, not cages.
    GameObject& gate = s.create("Gate" + std::to_string(i + 1));
    gate.transform().setPosition({x, 0, kGateZ});
    GameObject& bars = pivot(s, gate, "Bars", {0, kCageSize.y / 2, 0});
    // Nine bars at equal steps, the outer ones 12 in from the walls' centres: with a width of 240
    // they run from x -108 to 108, 27 apart.
    for (int b = 0; b < 9; ++b)
        mesh(s, bars, "Bar", PrimitiveType::Cylinder, {-w / 2 + 12 + float(b) * (w - 24) / 8, 0, 0},
             {4, h / 2, 4}, metal);
    mesh(s, bars, "Rail", PrimitiveType::Box, {0, h / 2 - 4, 0}, {w, 8, 8}, metal);
    gate.addComponent<engine::Animator>().setRuntimeAnimatorController(gateController());
    auto& sound = gate.addComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    sound.clip = gateSound(s.engine().resources());
    return gate;
}

GameObject& point(engine::Scene& s, const std::string& name, const Vec3& at) {
    GameObject& g = s.create(name);
    g.transform().setPosition(at);
    return g;
}

std::shared_ptr<engine::AudioClip> makeHowl() {
    // A rising, held and falling tone with a slow waver and two overtones.
    constexpr float kSeconds = 2.6f;
    std::vector<float> s(size_t(kSeconds * kRate));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate, u = t / kSeconds;
        // The first sine's argument is capped at half a turn, so the pitch climbs from 380 Hz to
        // about 616 at 0.8 s and is back at 380 after 1.6 s, with a waver of 8 Hz throughout.
        const float hz = 380 +
                         260 * std::sin(3.14159f * std::min(u * 1.6f, 1.0f)) * (1 - 0.3f * u) +
                         8 * std::sin(t * 30);
        // Summing the phase sample by sample keeps the wave unbroken while the pitch moves. The
        // wrap to 0..1 preserves float precision and can't be heard, since the overtones are the
        // whole multiples 2 and 3.
        phase += hz / kRate;
        phase -= std::floor(phase);
        const float x = std::sin(6.28318f * phase) + 0.35f * std::sin(12.5664f * phase) +
                        0.12f * std::sin(18.8496f * phase);
        const float env = std::min(t / 0.25f, 1.0f) * std::min((kSeconds - t) / 0.6f, 1.0f);
        s[i] = 0.4f * x * env;
    }
    return std::make_shared<engine::AudioClip>("synth/howl", 1, int(kRate), std::move(s));
}

std::shared_ptr<engine::AudioClip> makeGate() {
    // A metal rattle: a few decaying inharmonic clanks over a scrape.
    constexpr float kSeconds = 0.6f;
    std::vector<float> s(size_t(kSeconds * kRate));
    uint32_t seed = 0x9a7e;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // The fixed seed gives the same noise on every run. The unsigned product wraps around, and
        // the top 23 bits become a value from -1 up to, but not including, 1.
        seed = seed * 1664525u + 1013904223u;
        const float noise = float(seed >> 9) / float(1u << 23) * 2 - 1;
        float clank = 0;
        // Clanks start at 0, 0.12 and 0.24 s and die away with a time constant of 0.05 s. Before
        // its start a clank must be skipped, since a negative dt would make the exponential grow.
        for (int k = 0; k < 3; ++k) {
            const float at = 0.12f * float(k), dt = t - at;
            if (dt >= 0)
                clank += std::exp(-dt / 0.05f) *
                         (std::sin(6.28318f * 1130 * dt) + 0.6f * std::sin(6.28318f * 1710 * dt));
        }
        s[i] = 0.35f * clank + 0.08f * noise * std::exp(-t / 0.3f);
    }
    return std::make_shared<engine::AudioClip>("synth/gate", 1, int(kRate), std::move(s));
}

void worldOf(engine::Scene& s, game::DogSelection& screen, GameObject& camera) {
    GameObject& sun = s.create("DogLight");
    auto& light = sun.addComponent<engine::Light>();
    light.intensity = 1.1f;
    sun.transform().setEulerAngles({45, 150, 0});
    // The ground is centred under the four cages: x 2450 is the middle of 2000 to 2900, and its
    // width of 1800 leaves room on both sides. Its top is at y 0, where the dogs stand.
    mesh(s, s.create("Kennel"), "Ground", PrimitiveType::Box,
         {kCageX0 + 1.5f * kCageSpacing, -5, 0}, {6 * kCageSpacing, 10, 1000},
         {0.3f, 0.36f, 0.24f, 1});
    camera.transform().setEulerAngles(kCameraEuler);
    screen.CameraObj = &camera;
    // One pass adds one entry to each of the five lists, which keeps them aligned by dog. The dog
    // starts on its inside marker.
    for (int i = 0; i < game::DogSelection::kDogs; ++i) {
        const float x = kCageX0 + float(i) * kCageSpacing;
        const std::string n = std::to_string(i + 1);
        screen.MainGate.emplace_back(&cage(s, i, x));
        screen.CageInPos.emplace_back(&point(s, "CageInPos" + n, {x, 0, kInZ}));
        screen.CageOutPos.emplace_back(&point(s, "CageOutPos" + n, {x, 0, kOutZ}));
        screen.CameraTarget.emplace_back(
            &point(s, "CameraTarget" + n, Vec3{x, 0, 0} + kCameraOffset));
        screen.Dog.emplace_back(&dog(s, kDogs[i], {x, 0, kInZ}));
    }
}

}  // namespace

std::shared_ptr<const engine::AudioClip> dogHowl(engine::Resources& resources) {
    return audio::SynthClips(resources).get("howl", makeHowl);
}

std::shared_ptr<const engine::AudioClip> gateSound(engine::Resources& resources) {
    return audio::SynthClips(resources).get("gate", makeGate);
}

void buildDogScreen(UiBuilder& ui, GameObject& panel, GameObject& camera) {
    auto& screen = panel.addComponent<game::DogSelection>();
    worldOf(ui.scene(), screen, camera);

    screen.PrevButtonObj = &ui.button("PrevButtonObj", panel,
                                      {.anchor = kBottom, .size = {200, 72}, .pos = {-400, 70}},
                                      {.key = "PREVIOUS"}, {&screen, M::kPreviousButton})
                                .gameObject();
    screen.NextButtonObj =
        &ui.button("NextButtonObj", panel, {.anchor = kBottom, .size = {200, 72}, .pos = {400, 70}},
                   {.key = "NEXT"}, {&screen, M::kNextButton})
             .gameObject();
    ui.button("SelectButton", panel, {.anchor = kBottom, .size = {280, 72}, .pos = {0, 70}},
              {.key = "SELECT"}, {&screen, M::kSelectButton});

    GameObject& lock =
        ui.box("Lock", panel, {.anchor = kTop, .size = {520, 150}, .pos = {0, -200}});
    lock.addComponent<engine::Image>().color = {0, 0, 0, 0.7f};
    ui.label("LockCaption", lock, {.anchor = kTop, .size = {500, 50}, .pos = {0, -40}},
             {.key = "DOG_LOCKED", .fontSize = 26});
    screen.TextObj = &ui.label("TextObj", lock, {.size = {200, 70}, .pos = {0, -25}},
                               {.text = " ", .fontSize = 56, .color = ui::kAccent})
                          .gameObject();
    screen.Lock = &lock;
    lock.setActive(false);  // the screen opens on an available dog
}

}  // namespace content::shell
