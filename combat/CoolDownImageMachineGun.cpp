/*
 * Keeps the gun's charge in the bar image's own fill, so what the player sees is also the stored
 * value. The methods reach it through image(), and without an image draining and refilling do
 * nothing.
 */
#include "combat/CoolDownImageMachineGun.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

engine::ClassWide<engine::Ref<CoolDownImageMachineGun>> CoolDownImageMachineGun::Instance;

engine::Image* CoolDownImageMachineGun::image() {
    if (!cooldownimage && !warned_)
        log().warning("CoolDownImageMachineGun: '{0}' has no bar image; the gun has no charge",
                      gameObject().name());
    // Stays set after the first miss, so repeated calls log one line.
    warned_ = warned_ || !cooldownimage;
    return cooldownimage.get();
}

float CoolDownImageMachineGun::charge() {
    engine::Image* bar = image();
    return bar ? bar->fillAmount : 0;
}

void CoolDownImageMachineGun::UnFillImage() {
    if (engine::Image* bar = image())
        bar->fillAmount = std::max(0.0f, bar->fillAmount - speed * time().deltaTime());
}

void CoolDownImageMachineGun::FillImage() {
    if (engine::Image* bar = image())
        bar->fillAmount = std::min(1.0f, bar->fillAmount + speed * time().deltaTime());
}

}  // namespace game
