// The optional argument of a call by name: a delayed call, a message or a wired event.
#pragma once

#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

}  // namespace engine
