// Event names of the analytics facade that scenes may pass.
#pragma once

#include <string_view>

namespace game {

struct CorvexLogEventsData {
    static constexpr std::string_view BtnModeSelection = "BtnModeSelection";
};

}  // namespace game
