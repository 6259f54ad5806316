// The dogs' look: four-legged placeholder shapes, one build and coat a dog, and the clips
// their clip players play.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class Animation;
class GameObject;
class Scene;
}  // namespace engine

namespace content::dog {

inline constexpr const char* kDogModel = "Model";  ///< the dog's child that clips move whole
inline constexpr float kAttackLength = 1.0f;       ///< s of the bite clip
inline constexpr float kDeathLength = 1.0f;        ///< s of the death clip

struct DogLook {
    engine::Color coat, dark;
    float size;        ///< times a shepherd's build
    float legLength;   ///< times a shepherd's legs
    float earHeight;   ///< m: pointed ears stand, short ones flop
    float tailLength;  ///< m
};

/// The looks of dogs 1 to 4: shepherd, doberman, pit bull, wolf.
const DogLook& dogLook(int index);

/// Builds the model under `root`, facing +z, about 0.7 m high at the shoulder for a shepherd.
engine::GameObject& addDogModel(engine::Scene& s, engine::GameObject& root, const DogLook& look);
/// The clips "Idled", "Run", "Attack" and "Death01" on `anim`.
void addDogClips(engine::Animation& anim);

}  // namespace content::dog
