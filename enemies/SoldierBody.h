// The soldier's body (unit control, IK handler, weapon manager) as the AI reaches it: by
// class, method and field names, so the AI does not depend on how the body is built. Every
// call is skipped when the part is absent.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Component;
class GameObject;
struct ClassInfo;
struct FieldInfo;
struct MethodInfo;
}  // namespace engine

namespace game {

class SoldierBody {
public:
    static constexpr std::string_view kUnitControl = "UnitControl";
    static constexpr std::string_view kIKHandler = "IKHandler";
    static constexpr std::string_view kWeaponManager = "weaponmanager";
    static constexpr float kDefaultStopDistance = 1;  ///< units, without a unit control

    /// The component of class `className` on `obj`, or null.
    static engine::Component* on(const engine::GameObject& obj, std::string_view className);
    /// The first component of class `className` on `obj` or below it (inactive ones too).
    static engine::Component* below(const engine::GameObject& obj, std::string_view className);

    /// A part's "Tick" looked up once for its class: every soldier ticks its parts every AI
    /// step, so the search by name runs again only when the part's class changes.
    struct TickHandle {
        const engine::ClassInfo* forClass = nullptr;
        const engine::MethodInfo* method = nullptr;
    };

    /// A part's field looked up once for its class, as TickHandle does for "Tick": move
    /// orders are given every step.
    struct FieldHandle {
        const engine::ClassInfo* forClass = nullptr;
        const engine::FieldInfo* field = nullptr;
    };
    /// The unit control's fields that move orders write and read.
    struct UnitFields {
        FieldHandle destPosition, moveToPosition, stopDistance;
    };

    static void init(engine::Component* part);
    static void tick(engine::Component* part);
    static void tick(engine::Component* part, TickHandle& handle);
    /// A move order towards `destination` on the unit control.
    static void moveTo(engine::Component* unitControl, const engine::Vec3& destination);
    static void moveTo(engine::Component* unitControl, const engine::Vec3& destination,
                       UnitFields& fields);
    static void stop(engine::Component* unitControl);
    static void stop(engine::Component* unitControl, UnitFields& fields);
    static float stopDistance(engine::Component* unitControl);
    static float stopDistance(engine::Component* unitControl, UnitFields& fields);
    /// Shows or hides the mesh of the weapon manager's first weapon model (the first mesh
    /// below it); false when it holds none.
    static bool showFirstWeapon(engine::Component* weaponManager, bool visible);
};

}  // namespace game
