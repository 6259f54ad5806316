/*
 * Builds a dog out of primitive shapes and makes the clips that move it. The model is a tree of
 * unscaled joints with the drawn shapes hung below them, so turning a joint swings its shapes
 * without distorting them. A look sets the proportions and colours of the shapes, and the clips
 * are the same for all looks. Clips find the joints by path from the object holding the Animation
 * component, which must therefore be the parent of the model, and the joint names used in the two
 * halves must agree.
 */
#include "content/dog/DogModel.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace content::dog {

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::Curve;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;
using engine::WrapMode;

// Filled by position: coat, dark, size, leg length, ear height, tail length. The order of the rows
// is the order of the dogs.
constexpr DogLook kLooks[] = {
    // Shepherd: tan with a dark saddle and muzzle, standing ears.
    {{0.62f, 0.45f, 0.25f, 1}, {0.12f, 0.1f, 0.08f, 1}, 1, 1, 0.14f, 0.38f},
    // Doberman: black and tan, long-legged, cropped ears, docked tail.
    {{0.1f, 0.08f, 0.07f, 1}, {0.55f, 0.3f, 0.15f, 1}, 1, 1.2f, 0.16f, 0.12f},
    // Pit bull: grey and white, low and broad, folded ears.
    {{0.55f, 0.55f, 0.55f, 1}, {0.9f, 0.9f, 0.88f, 1}, 0.85f, 0.8f, 0.06f, 0.28f},
    // Wolf: grey with a darker back, big, a long bushy tail.
    {{0.6f, 0.62f, 0.64f, 1}, {0.3f, 0.3f, 0.32f, 1}, 1.15f, 1.05f, 0.13f, 0.5f},
};

// The order carries meaning: odd entries are on the right, the first two are in front, and 0 and 3
// form a diagonal pair. Both the builder and the clips rely on it.
const char* const kLegs[] = {"LegFL", "LegFR", "LegBL", "LegBR"};

GameObject& mesh(engine::Scene& s, GameObject& parent, const char* name, PrimitiveType shape,
                 const Vec3& pos, const Vec3& scale, Color color, const Vec3& euler = {}) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalEulerAngles(euler);
    g.transform().setLocalScale(scale);
    g.addComponent<engine::MeshRenderer>(shape).material().color = color;
    return g;
}

// A joint without a mesh or a scale of its own, placed where the part should turn.
GameObject& pivot(engine::Scene& s, GameObject& parent, const char* name, const Vec3& pos) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(pos);
    return g;
}

/// A swing of `degrees` and back, `times` over `length`, about `rest`.
Curve swing(float length, float degrees, int times = 1, float rest = 0) {
    // Each swing takes four equal steps: rest, plus, rest, minus. For a length of 0.4 and 40
    // degrees once, the keys are 0 at 0 s, 40 at 0.1 s, 0 at 0.2 s, -40 at 0.3 s and 0 at 0.4 s.
    // It ends where it began, so it loops smoothly. `times` is a divisor and must be at least 1.
    std::vector<engine::CurveKey> keys;
    const float phase[] = {0, 1, 0, -1};
    for (int k = 0; k <= 4 * times; ++k)
        keys.push_back({length * float(k) / float(4 * times), rest + degrees * phase[k % 4]});
    return Curve(keys);
}

std::shared_ptr<AnimationClip> clip(const char* name, float length, WrapMode wrap) {
    return std::make_shared<AnimationClip>(name, length, wrap);
}

}  // namespace

const DogLook& dogLook(int index) {
    constexpr int n = int(sizeof kLooks / sizeof kLooks[0]);
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again. Index -1 gives -1, then 3, the last look; index 4 wraps to 0.
    return kLooks[((index % n) + n) % n];
}

GameObject& addDogModel(engine::Scene& s, GameObject& root, const DogLook& look) {
    GameObject& model = pivot(s, root, kDogModel, {});
    // Scales the whole dog at once, so the measures below are those before scaling. The clips
    // leave this scale alone.
    model.transform().setLocalScale({look.size, look.size, look.size});
    const float leg = 0.36f * look.legLength;  // hip to paw, m
    // A leg length of 1 gives 0.36 + 0.14 = 0.5; a leg length of 1.2 gives 0.432 + 0.14 = 0.572.
    // The body, neck and tail all follow this height.
    const float back = leg + 0.14f;            // the body's centre height
    // Turned 90 degrees about x so that the capsule's long axis lies along the dog instead of
    // standing upright.
    mesh(s, model, "Body", PrimitiveType::Capsule, {0, back, 0}, {0.3f, 0.4f, 0.3f}, look.coat,
         {90, 0, 0});
    mesh(s, model, "Saddle", PrimitiveType::Capsule, {0, back + 0.07f, -0.05f},
         {0.24f, 0.28f, 0.2f}, look.dark, {90, 0, 0});
    GameObject& neck = pivot(s, model, "Neck", {0, back + 0.08f, 0.36f});
    mesh(s, neck, "NeckMesh", PrimitiveType::Capsule, {0, 0.06f, 0.02f}, {0.16f, 0.12f, 0.16f},
         look.coat, {-35, 0, 0});
    GameObject& head = pivot(s, neck, "Head", {0, 0.16f, 0.08f});
    mesh(s, head, "Skull", PrimitiveType::Sphere, {0, 0.02f, 0}, {0.2f, 0.19f, 0.22f}, look.coat);
    mesh(s, head, "Snout", PrimitiveType::Box, {0, -0.02f, 0.15f}, {0.1f, 0.09f, 0.16f}, look.dark);
    mesh(s, head, "Nose", PrimitiveType::Sphere, {0, 0.01f, 0.23f}, {0.045f, 0.04f, 0.04f},
         {0.05f, 0.05f, 0.05f, 1});
    // Adding half the height keeps the base of the ear at 0.09 on the skull for every ear height;
    // a 0.14 ear is centred at 0.16. The sign of x picks the name and the outward lean.
    for (float x : {-0.065f, 0.065f})
        mesh(s, head, x < 0 ? "EarL" : "EarR", PrimitiveType::Box,
             {x, 0.09f + look.earHeight / 2, -0.02f}, {0.045f, look.earHeight, 0.06f}, look.dark,
             {0, 0, x < 0 ? -12.f : 12.f});
    const float legX = 0.09f, legZ = 0.27f;
    // The hip is 0.02 above the leg's length, so the centre of the paw ends up at 0.02 and its
    // 0.04 high box rests on the ground. Leg and paw hang below the hip and swing with it.
    for (int i = 0; i < 4; ++i) {
        GameObject& hip =
            pivot(s, model, kLegs[i], {i % 2 ? legX : -legX, leg + 0.02f, i < 2 ? legZ : -legZ});
        mesh(s, hip, "Leg", PrimitiveType::Cylinder, {0, -leg / 2, 0}, {0.075f, leg / 2, 0.075f},
             look.coat);
        mesh(s, hip, "Paw", PrimitiveType::Box, {0, -leg, 0.025f}, {0.08f, 0.04f, 0.1f}, look.dark);
    }
    GameObject& tail = pivot(s, model, "Tail", {0, back + 0.05f, -0.38f});
    mesh(s, tail, "TailMesh", PrimitiveType::Capsule, {0, 0, -look.tailLength / 2},
         {0.06f, look.tailLength / 2, 0.06f}, look.dark, {-65, 0, 0});
    return model;
}

void addDogClips(engine::Animation& anim) {
    const std::string m = kDogModel;
    auto run = clip("Run", 0.4f, WrapMode::Loop);
    // Legs 0 and 3 swing together and against the other two, which makes a trot of diagonal pairs.
    for (int i = 0; i < 4; ++i)
        run->addCurve(m + "/" + kLegs[i], "localEulerAngles.x",
                      swing(0.4f, (i == 0 || i == 3) ? 40 : -40));
    // The body bobs twice per stride, once for each pair. Offsets of the model are measured
    // outside its scale, so they are the same for large and small dogs.
    run->addCurve(m, "localPosition.y", swing(0.4f, 0.03f, 2));
    run->addCurve(m + "/Tail", "localEulerAngles.x", Curve::constant(0, 0.4f, 25));

    auto idle = clip("Idled", 2, WrapMode::Loop);
    idle->addCurve(m + "/Tail", "localEulerAngles.y", swing(2, 25, 3));
    idle->addCurve(m + "/Neck/Head", "localEulerAngles.x", swing(2, 4));

    // The bite: a lunge with the head shaking, twice in the clip.
    auto attack = clip("Attack", kAttackLength, WrapMode::Once);
    // Two swings in the clip, so with a length of 1 s the first lunge peaks after an eighth, at
    // 0.125 s, and the second at 0.625 s.
    attack->addCurve(m, "localPosition.z", swing(kAttackLength, 0.12f, 2));
    attack->addCurve(m + "/Neck/Head", "localEulerAngles.z", swing(kAttackLength, 18, 4));
    attack->addCurve(m + "/Neck", "localEulerAngles.x", Curve::constant(0, kAttackLength, 20));

    // It drops on its side and stays there.
    auto death = clip("Death01", kDeathLength, WrapMode::ClampForever);
    // The fall is over at 0.7 of the clip while the legs go on folding to its end.
    death->addCurve(m, "localEulerAngles.z", Curve::easeInOut(0, 0, kDeathLength * 0.7f, 88));
    // The model turns about ground level, which brings a body centre at 0.5 down to about 0.02.
    // The lift makes up for much of the body's thickness, so that it does not sink into the
    // ground.
    death->addCurve(m, "localPosition.y", Curve::easeInOut(0, 0, kDeathLength * 0.7f, 0.12f));
    for (int i = 0; i < 4; ++i)
        death->addCurve(m + "/" + kLegs[i], "localEulerAngles.x",
                        Curve::easeInOut(0, 0, kDeathLength, i < 2 ? 25.f : -25.f));
    for (auto c : {idle, run, attack, death})
        anim.addClip(c);
    // The default clip of the component is the idle one.
    anim.clip = idle;
}

}  // namespace content::dog
