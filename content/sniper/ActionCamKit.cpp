#include "content/sniper/ActionCamKit.h"

#include "combat/Gun.h"
#include "combat/bulletRotation.h"
#include "engine/core/Scene.h"

namespace content::sniper {

void addActionCamKit(engine::Scene& s, std::initializer_list<game::Gun*> guns) {
    engine::GameObject& model = s.create("Model_ActionCam");
    engine::GameObject& bullet = s.createTemplate("bulletslow");
    bullet.addComponent<game::bulletRotation>();
    for (game::Gun* gun : guns) {
        if (!gun) continue;
        gun->Model_ActionCam = &model;
        gun->bulletslow = &bullet;
    }
}

}  // namespace content::sniper
