/*
 * Keeps one rifle of a set in hand and passes the rig's input to it. start gathers the rifles,
 * gives them the rig camera and takes up the first; after that the forwarding methods act on
 * CurrentGun and do nothing while it is null.
 */
#include "combat/GunHanddle.h"

#include "combat/FPSController.h"
#include "combat/Gun.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace game {

// SwitchGun is overloaded, so the argument-free form is registered through switchNext, whose
// address is unambiguous.
void GunHanddle::reflect(engine::Reflector<GunHanddle>& r) {
    r.method("Shoot", &GunHanddle::Shoot)
        .method("Zoom", &GunHanddle::Zoom)
        .method("ZoomToggle", &GunHanddle::ZoomToggle)
        .method("Reload", &GunHanddle::Reload)
        .method("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .method("HoldBreath", &GunHanddle::HoldBreath)
        .method("SwitchGun", &GunHanddle::switchNext);
}

void GunHanddle::start() {
    if (Guns.empty())
        for (Gun* g : gameObject().getComponentsInChildren<Gun>(true))
            Guns.emplace_back(g);
    for (auto& g : Guns) {
        if (!g || !FPScamera) continue;
        g->NormalCamera = FPScamera;
        // Gun::awake could read a field of view only from a camera it already had, so the unzoomed
        // value is supplied here.
        g->fovTemp = FPScamera->fieldOfView;
    }
    SwitchGun(0);
}

void GunHanddle::Shoot() {
    if (Gun* g = CurrentGun.get()) g->Shoot();
}

void GunHanddle::Zoom() {
    if (Gun* g = CurrentGun.get()) g->Zoom();
}

void GunHanddle::ZoomToggle() {
    if (Gun* g = CurrentGun.get()) g->ZoomToggle();
}

void GunHanddle::Reload() {
    if (Gun* g = CurrentGun.get()) g->Reload();
}

void GunHanddle::ZoomAdjust(int step) {
    if (Gun* g = CurrentGun.get()) g->ZoomDelta(step);
}

void GunHanddle::OffsetAdjust(engine::Vec2 adj) {
    if (Gun* g = CurrentGun.get()) g->OffsetAdjust(adj);
}

void GunHanddle::HoldBreath(int value) {
    if (Gun* g = CurrentGun.get(); g && g->FPSmotor) g->FPSmotor->Holdbreath(float(value));
}

void GunHanddle::SwitchGun() {
    if (Guns.empty()) return;
    int next = GunIndex + 1;
    if (next >= int(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::SwitchGun(int index) {
    if (!FPScamera || !FPScamera->isActiveAndEnabled()) return;
    // All rifles go off before one comes on, so the chosen rifle is the last to set Gun::Instance.
    // An index outside the set leaves GunIndex and CurrentGun unchanged with every rifle off.
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    if (index < 0 || index >= int(Guns.size())) {
        log().warning("GunHanddle on '{0}': no rifle {1} of {2}; every rifle is off",
                      gameObject().name(), index, Guns.size());
        return;
    }
    GunIndex = index;
    CurrentGun = Guns[size_t(index)];
    if (Gun* g = CurrentGun.get()) g->SetActive(true);
}

}  // namespace game
