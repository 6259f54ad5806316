#include "missions/BarForCompletingAndOverGame.h"

#include "engine/ui/Image.h"

namespace game {

engine::ClassWide<engine::Ref<BarForCompletingAndOverGame>> BarForCompletingAndOverGame::Instance;

namespace {
constexpr const char* kRegister = "Register";
}

void BarForCompletingAndOverGame::reflect(engine::Reflector<BarForCompletingAndOverGame>& r) {
    r.method(kRegister, &BarForCompletingAndOverGame::Register);
}

void BarForCompletingAndOverGame::start() {
    Register();
    invoke(kRegister, kRegisterAgain);
}

engine::Image* BarForCompletingAndOverGame::image() const {
    return Bar ? Bar->getComponent<engine::Image>() : nullptr;
}

}  // namespace game
