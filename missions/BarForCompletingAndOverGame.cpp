/*
 * Publishes the scene's mission bar through a class-wide reference and finds the image that
 * callers fill.
 */
#include "missions/BarForCompletingAndOverGame.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<BarForCompletingAndOverGame>> BarForCompletingAndOverGame::Instance;

void BarForCompletingAndOverGame::reflect(engine::Reflector<BarForCompletingAndOverGame>& r) {
    r.method(method::kFunc, &BarForCompletingAndOverGame::Func);
}

void BarForCompletingAndOverGame::start() {
    Instance = this;
    // The call goes by name, which is why reflect registers Func. It restores Instance if
    // something else replaced or cleared it within the delay.
    invoke(method::kFunc, kRegisterAgain);
}

engine::Image* BarForCompletingAndOverGame::image() const {
    engine::Image* image = Bar ? Bar->getComponent<engine::Image>() : nullptr;
    if (!image && !logged_) {
        log().warning("{0}: the mission bar has no image to fill; its changes are skipped",
                      gameObject().name());
        logged_ = true;
    }
    return image;
}

}  // namespace game
