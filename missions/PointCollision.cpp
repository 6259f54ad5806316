#include "missions/PointCollision.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "missions/MissionNames.h"
#include "missions/ObjectiveMarkers.h"

namespace game {

engine::ClassWide<engine::Ref<PointCollision>> PointCollision::Instance;
engine::ClassWide<engine::Ref<engine::GameObject>> PointCollision::NextObj;

void PointCollision::reflect(engine::Reflector<PointCollision>& r) {
    r.method(method::kDisableObjPanel, &PointCollision::Disable_Obj_Panel);
}

engine::GameObject* PointCollision::panel() const {
    return objectivePanelOf(Objective_Which_Is_Completed.get());
}

void PointCollision::BulletHitObjective() {
    if (engine::GameObject* p = panel()) p->setActive(true);
    if (engine::GameObject* entry = Objective_Which_Is_Completed.get())
        if (engine::GameObject* done = entry->child(kCompleted)) done->setActive(true);
    if (auto* particles = getComponent<engine::ParticleSystem>()) engine().destroy(*particles);
    if (engine::GameObject* first = gameObject().child(0))
        if (auto* particles = first->getComponent<engine::ParticleSystem>())
            engine().destroy(*particles);
    invoke(method::kDisableObjPanel, kPanelTime);
}

void PointCollision::Disable_Obj_Panel() {
    if (engine::GameObject* p = panel()) p->setActive(false);
}

}  // namespace game
