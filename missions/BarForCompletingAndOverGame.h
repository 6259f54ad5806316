// The mission bar: an image whose fill (0 to 1) hits on the protected soldier drain and
// enemies reaching their point fill; those callers end the level when it runs empty or full.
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
    /// Registers the bar again.
    void Func() { Instance = this; }
    /// The bar's image, or null when the bar or its image is missing (logged once).
    engine::Image* image() const;

private:
    mutable bool logged_ = false;
};

}  // namespace game
