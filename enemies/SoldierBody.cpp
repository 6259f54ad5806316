/*
 * Reaches a soldier's parts by class name and drives them through reflected methods and fields,
 * keeping each lookup in a handle that the caller owns. A handle remembers the ClassInfo it was
 * filled for, so giving it a part of another class repeats the search instead of using a stale
 * entry. The overloads without a handle build an empty one, or call by name, and so pay for the
 * search on each call.
 */
#include "enemies/SoldierBody.h"

#include "enemies/EnemyNames.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// Gives a typed pointer into the part, or null when the part is null, lacks the field or declares
// it with another type. T and type must name the same type, because the cast relies on that
// comparison alone.
template <class T>
T* fieldOf(engine::Component* c, std::string_view name, engine::FieldType type,
           SoldierBody::FieldHandle& handle) {
    if (!c) return nullptr;
    const engine::ClassInfo& info = c->classInfo();
    // A failed search is remembered too: field stays null while forClass is set, so a class
    // without the field is not searched again.
    if (handle.forClass != &info) {
        handle.forClass = &info;
        handle.field = info.findField(name);
    }
    const engine::FieldInfo* f = handle.field;
    return f && f->type == type ? static_cast<T*>(f->address(*c)) : nullptr;
}

constexpr std::string_view kDestPosition = "destPosition";
constexpr std::string_view kMoveToPosition = "moveToPosition";
constexpr std::string_view kStopDistance = "stopDistance";

}  // namespace

engine::Component* SoldierBody::on(const engine::GameObject& obj, std::string_view className) {
    return obj.getComponent(className);
}

engine::Component* SoldierBody::below(const engine::GameObject& obj, std::string_view className) {
    // The search goes depth first: a match deep under the first child is returned before a
    // shallower one under the second.
    if (engine::Component* c = obj.getComponent(className)) return c;
    for (size_t i = 0; i < obj.childCount(); ++i)
        if (engine::Component* c = below(*obj.child(i), className)) return c;
    return nullptr;
}

void SoldierBody::init(engine::Component* part) {
    if (part) part->call(method::kInit);
}

void SoldierBody::tick(engine::Component* part) {
    if (part) part->call(method::kTick);
}

void SoldierBody::tick(engine::Component* part, TickHandle& handle) {
    if (!part) return;
    const engine::ClassInfo& info = part->classInfo();
    if (handle.forClass != &info) {
        handle.forClass = &info;
        handle.method = info.findMethod(method::kTick);
    }
    if (!handle.method) {
        part->call(method::kTick);  // says once a step that the part has none, as before
        return;
    }
    const engine::MethodInfo& m = *handle.method;
    if (m.callPlain) {
        m.callPlain(m, *part);
        return;
    }
    // This call may return a routine, which has to be handed to the part to be run; an empty one
    // needs nothing more.
    if (engine::Routine r = m.call(*part, {})) part->startRoutine(std::move(r));
}

void SoldierBody::moveTo(engine::Component* unitControl, const engine::Vec3& destination) {
    UnitFields fields;
    moveTo(unitControl, destination, fields);
}

// The two fields are written independently, so a part that has only moveToPosition is still
// switched on.
void SoldierBody::moveTo(engine::Component* unitControl, const engine::Vec3& destination,
                         UnitFields& fields) {
    using engine::FieldType;
    if (auto* dest =
            fieldOf<engine::Vec3>(unitControl, kDestPosition, FieldType::Vec3, fields.destPosition))
        *dest = destination;
    if (auto* on =
            fieldOf<bool>(unitControl, kMoveToPosition, FieldType::Bool, fields.moveToPosition))
        *on = true;
}

void SoldierBody::stop(engine::Component* unitControl) {
    UnitFields fields;
    stop(unitControl, fields);
}

// Only the flag is cleared; destPosition keeps the last order's value.
void SoldierBody::stop(engine::Component* unitControl, UnitFields& fields) {
    if (auto* on = fieldOf<bool>(unitControl, kMoveToPosition, engine::FieldType::Bool,
                                 fields.moveToPosition))
        *on = false;
}

float SoldierBody::stopDistance(engine::Component* unitControl) {
    UnitFields fields;
    return stopDistance(unitControl, fields);
}

// An int field named stopDistance holding 7 fails the type check, so the result is the default 1,
// not 7.
float SoldierBody::stopDistance(engine::Component* unitControl, UnitFields& fields) {
    const auto* d =
        fieldOf<float>(unitControl, kStopDistance, engine::FieldType::Float, fields.stopDistance);
    return d ? *d : kDefaultStopDistance;
}

bool SoldierBody::showFirstWeapon(engine::Component* weaponManager, bool visible) {
    if (!weaponManager) return false;
    const auto meshes =
        weaponManager->gameObject().getComponentsInChildren<engine::MeshRenderer>(true);
    if (meshes.empty()) return false;
    // Only the front mesh is switched, and the true returned means that a mesh was found, whatever
    // its state was before.
    meshes.front()->setEnabled(visible);
    return true;
}

}  // namespace game
