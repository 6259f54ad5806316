// The loading panel's hint line: a random hint every 2 s in English, a blank otherwise.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace game {

class RandomTextAtLoading : public engine::Behaviour<RandomTextAtLoading> {
public:
    static constexpr const char* kRandomTextName = "RandomText";
    static constexpr float kInterval = 2;  ///< s between hints
    static constexpr std::array<std::string_view, 3> kHints = {
        "Hint : You can change graphic quality from setting.",
        "Hint : You can change difficulty level from setting.",
        "Hint : You can Adjust aimming sensitivity."};

    static void reflect(engine::Reflector<RandomTextAtLoading>& r) {
        r.method(kRandomTextName, &RandomTextAtLoading::RandomText);
    }
    void start() override;
    /// Shows one of the hints, chosen uniformly at random.
    void RandomText();
};

}  // namespace game
