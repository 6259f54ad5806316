// Designer values of the vehicles: one that is not a number counts as 0, with a log line.
#pragma once

#include <initializer_list>
#include <utility>

namespace engine {
class Component;
}

namespace game {

/// Each named value that is NaN becomes 0, one log line naming the field, class and object.
void zeroIfNaN(const engine::Component& owner,
               std::initializer_list<std::pair<const char*, float*>> values);

}  // namespace game
