// What an animator layer is playing: the state's name and tag, its normalised time and length.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;  ///< "" when the layer plays nothing
    std::string tag;
    /// Time in the state over its length; the whole part counts completed loops, and a state
    /// that does not loop goes on past 1 while it stays current.
    float normalizedTime = 0;
    float length = 0;  ///< s, the state's motion at speed 1
    float speed = 1;   ///< the state's speed times its speed parameter
    bool loop = false;

    bool isName(std::string_view stateName) const { return !name.empty() && name == stateName; }
    bool isTag(std::string_view stateTag) const { return !tag.empty() && tag == stateTag; }
};

}  // namespace engine
