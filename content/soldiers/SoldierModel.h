// The soldier's look: a jointed mannequin on the skeleton's bone objects in its side's
// uniform, and the rifle the IK handler puts in its hands with the targets it aims by.
#pragma once

#include "enemies/WeaponReferences.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::soldiers {

inline constexpr const char* kModel = "Model";  ///< the body's child with its own animator
inline constexpr float kHipsHeight = 0.95f;     ///< m above the feet in the rest pose

enum class Side { Enemy, Friendly };

/// Plain clothes for the people who are not soldiers: a shirt, trousers, hair instead of a
/// helmet, no vest.
struct Civilian {
    engine::Color shirt, trousers, hair, shoes;
};

/// A soldier's uniform in colours of its own, for sides other than the two above.
struct Uniform {
    engine::Color cloth, trousers, vest, helmet;
};

/// Builds "Model" under `root`: the mannequin with an animator holding the avatar.
engine::GameObject& addBody(engine::Scene& s, engine::GameObject& root, Side side);
/// As addBody, in the uniform `look` (helmet, pads and pouches as every soldier's).
engine::GameObject& addBody(engine::Scene& s, engine::GameObject& root, const Uniform& look);
/// As addBody, in plain clothes.
engine::GameObject& addCivilianBody(engine::Scene& s, engine::GameObject& root,
                                    const Civilian& look);
/// Builds the rifle and its IK targets under `holder` and returns its record.
game::AI::WeaponReferences addRifle(engine::Scene& s, engine::GameObject& holder);

}  // namespace content::soldiers
