// The mission bar: an image whose fill (0 to 1) hits on the protected soldier drain and
// enemies reaching their point fill; the level ends when it runs empty or full. For now its
// registration and the bar; the level-end rules come with the objective counters.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Image;
}

namespace game {

class BarForCompletingAndOverGame : public engine::Behaviour<BarForCompletingAndOverGame> {
public:
    static constexpr float kRegisterAgain = 1;  ///< s after start

    static engine::ClassWide<engine::Ref<BarForCompletingAndOverGame>> Instance;

    engine::Ref<engine::GameObject> Bar;  ///< carries the image whose fill is the bar

    static void reflect(engine::Reflector<BarForCompletingAndOverGame>& r);

    void start() override;
    void Register() { Instance = this; }
    /// The bar's image, or null when the bar or its image is missing.
    engine::Image* image() const;
};

}  // namespace game
