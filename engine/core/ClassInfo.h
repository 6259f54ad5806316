// What the engine knows of a component class: its name, its per-frame hooks, and the fields
// and methods it registers for calls by name, animation clips and dumps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Arg.h"

namespace engine {

class Component;
class Routine;

/// The per-frame hooks a class overrides; components join only the lists they need.
enum Hook : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};
inline constexpr int kHookListCount = 3;

/// The contact callbacks a class overrides whose events come every step a contact lasts; the
/// physics builds them only for objects with a component that takes them.
enum ContactHook : uint32_t {
    kHookTriggerStay = 1u << 0,
    kHookCollisionStay = 1u << 1,
};
inline constexpr uint32_t kAllContactHooks = kHookTriggerStay | kHookCollisionStay;

enum class FieldType { Bool, Int, Float, String, Vec2, Vec3, Color, Quat };

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void*(Component&)> address;  ///< the field inside a component of the class
};

struct MethodInfo {
    std::string name;
    /// Calls the method with the argument converted to its parameter; a method that is a
    /// routine hands its routine back for the caller to start.
    std::function<Routine(Component&, const Arg&)> call;
    bool isRoutine = false;
    /// Set for a method that takes nothing and returns nothing: calls it as `call` would,
    /// without the argument and the empty routine. Parts ticked by name every step use it.
    void (*callPlain)(const MethodInfo&, Component&) = nullptr;
    /// The member function callPlain calls, kept as bytes so that one record serves any class.
    alignas(void*) std::array<unsigned char, 2 * sizeof(void*)> member{};
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    uint32_t hooks = 0;
    uint32_t contactHooks = kAllContactHooks;  ///< ContactHook bits
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const std::type_info* type = nullptr;  ///< the class itself
    /// Whether this class is a T, by the T asked about (componentAs): filled on the first
    /// component look-up of each T, so later look-ups skip the dynamic cast (the game
    /// thread's only). A small table placed by the address of T's type_info holds most
    /// answers; a type whose place is taken goes to one of the next few places, and only
    /// when those are taken too to a list.
    struct Kind {
        const std::type_info* type = nullptr;
        bool yes = false;
    };
    static constexpr size_t kKindPlaces = 32;
    /// Places tried from a type's own, that one included: the types looked up on every
    /// component of a walk (the record above a hit collider) must not fall to the list.
    static constexpr size_t kKindProbes = 4;
    static size_t kindPlace(const std::type_info* t) {
        const auto a = reinterpret_cast<uintptr_t>(t);
        return ((a >> 3) ^ (a >> 9)) & (kKindPlaces - 1);
    }
    /// The `i`th place tried for a type whose own place is `place`.
    static size_t kindProbe(size_t place, size_t i) { return (place + i) & (kKindPlaces - 1); }
    mutable std::array<Kind, kKindPlaces> kinds{};
    mutable std::vector<Kind> moreKinds;

    void rememberKind(const std::type_info* t, bool yes) const;

    /// Searches this class, then its bases; null when not found.
    const MethodInfo* findMethod(std::string_view method) const;
    const FieldInfo* findField(std::string_view field) const;
    /// True when this class or one of its bases is named `className`.
    bool isA(std::string_view className) const;
};

}  // namespace engine
