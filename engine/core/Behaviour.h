// Behaviour<T> makes a component class known to the engine: its name (the class's own),
// the per-frame hooks it overrides, its cloning, and what its optional
//     static void reflect(Reflector<T>& r) { r.field("speed", &T::speed).method("Go", &T::Go); }
// registers for calls by name, animation clips and dumps.
// Usage: class LoadingBar : public engine::Behaviour<LoadingBar> { ... };
//        class Hit_Body : public engine::Behaviour<Hit_Body, HitReceiver> { ... };
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Quat.h"

namespace engine {

namespace detail {

/// The unqualified name of T, read from the compiler's signature of this function.
template <class T>
std::string_view typeName() {
    // With GCC the signature holds "[with T = engine::Walker; ...]": the text after "T = " is cut
    // at the ';' (Clang may have only the ']'), then all up to the last "::" goes, which leaves
    // "Walker".
    std::string_view s = __PRETTY_FUNCTION__;
    size_t at = s.find("T = ");
    if (at == std::string_view::npos) return "Component";
    s.remove_prefix(at + 4);
    size_t end = s.find_first_of(";]");
    s = s.substr(0, end);
    size_t colon = s.rfind("::");
    if (colon != std::string_view::npos) s.remove_prefix(colon + 2);
    return s;
}

template <class F>
constexpr bool kFieldTypeKnown =
    std::is_same_v<F, bool> || std::is_same_v<F, int> || std::is_same_v<F, float> ||
    std::is_same_v<F, std::string> || std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> ||
    std::is_same_v<F, Color> || std::is_same_v<F, Quat>;

// Whatever the tests miss falls through to Quat, so Reflector::field asserts kFieldTypeKnown
// first. A new field type has to be added to that list, to FieldType and here.
template <class F>
constexpr FieldType fieldType() {
    if constexpr (std::is_same_v<F, bool>) return FieldType::Bool;
    if constexpr (std::is_same_v<F, int>) return FieldType::Int;
    if constexpr (std::is_same_v<F, float>) return FieldType::Float;
    if constexpr (std::is_same_v<F, std::string>) return FieldType::String;
    if constexpr (std::is_same_v<F, Vec2>) return FieldType::Vec2;
    if constexpr (std::is_same_v<F, Vec3>) return FieldType::Vec3;
    if constexpr (std::is_same_v<F, Color>) return FieldType::Color;
    return FieldType::Quat;
}

/// Converts a call argument to a method parameter; a missing argument gives the type's
/// default, numbers convert into each other.
template <class P>
std::decay_t<P> argAs(const Arg& a) {
    using D = std::decay_t<P>;
    // Values convert as C++ casts do: 2.9f becomes 2 for an int parameter, and 3 becomes true for
    // a bool. A string or object argument gives false or 0.
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float>) {
        if (auto* b = std::get_if<bool>(&a)) return D(*b);
        if (auto* i = std::get_if<int>(&a)) return D(*i);
        if (auto* f = std::get_if<float>(&a)) return D(*f);
        return D{};
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&a)) return D(*s);
        return D{};
    } else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
        if (auto* g = std::get_if<Ref<GameObject>>(&a)) return *g;
        return D{};
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        if (auto* g = std::get_if<Ref<GameObject>>(&a)) return g->get();
        return nullptr;
    } else {
        static_assert(sizeof(D) == 0, "unsupported parameter type for a call by name");
    }
}

// Naming an inherited member gives a pointer typed by the class that declares it, so &T::update
// stays a void (Component::*)() until T or one of its bases overrides it. An override in a base
// therefore sets the bit for T too. The hooks must be accessible from here and not overloaded, or
// this doesn't compile.
template <class T>
constexpr uint32_t hookMask() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        m |= kHookLateUpdate;
    return m;
}

// Uses the same pointer-type test as hookMask; the result replaces ClassInfo's default, which has
// every contact bit set.
template <class T>
constexpr uint32_t contactHookMask() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>)
        m |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionStay),
                                  void (Component::*)(const Collision&)>)
        m |= kHookCollisionStay;
    return m;
}

}  // namespace detail

// Writes straight into the ClassInfo that Behaviour::build is filling, so it is of use only during
// the call to T::reflect.
template <class T>
class Reflector {
public:
    explicit Reflector(ClassInfo& info) : info_(info) {}

    template <class F>
    Reflector& field(std::string name, F T::*member) {
        static_assert(detail::kFieldTypeKnown<F>, "field type cannot be registered");
        // The downcast is unchecked: the component passed in must be a T or derive from it.
        info_.fields.push_back({std::move(name), detail::fieldType<F>(), [member](Component& c) {
                                    return static_cast<void*>(&(static_cast<T&>(c).*member));
                                }});
        return *this;
    }

    /// Registers a method for calls by name. It takes no parameter or one of bool, int,
    /// float, std::string, GameObject*, Ref<GameObject>; it returns void or Routine.
    template <class R, class C, class... P>
    Reflector& method(std::string name, R (C::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "calls by name pass at most one argument");
        // C is deduced from the pointer, so a method declared in a base arrives with that base as
        // C.
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = std::move(name);
        m.isRoutine = std::is_same_v<R, Routine>;
        m.call = [fn](Component& c, const Arg& a) -> Routine {
            T& self = static_cast<T&>(c);
            if constexpr (std::is_same_v<R, Routine>) {
                if constexpr (sizeof...(P) == 0) {
                    (void)a;
                    return (self.*fn)();
                } else {
                    return (self.*fn)(detail::argAs<P...>(a));
                }
            } else {
                if constexpr (sizeof...(P) == 0) {
                    (void)a;
                    (self.*fn)();
                } else {
                    (self.*fn)(detail::argAs<P...>(a));
                }
                return Routine{};
            }
        };
        if constexpr (std::is_same_v<R, void> && sizeof...(P) == 0) {
            using Fn = R (C::*)(P...);
            static_assert(sizeof(Fn) <= sizeof(m.member) && std::is_trivially_copyable_v<Fn>);
            // A member function pointer can't be cast to void*, so its bytes are kept instead; the
            // assertion above makes sure they fit.
            std::memcpy(m.member.data(), &fn, sizeof(Fn));
            // Captures nothing, so that it converts to an ordinary function pointer. It reads the
            // method from the record passed in, which must therefore be the one that holds this
            // entry, or a copy of it.
            m.callPlain = [](const MethodInfo& self, Component& c) {
                Fn f;
                std::memcpy(&f, self.member.data(), sizeof(Fn));
                (static_cast<T&>(c).*f)();
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    ClassInfo& info_;
};

// T passes itself in so that its record, hook tests and cloning work on the concrete class. A
// subclass of T must itself derive from Behaviour<Sub, T>, or it keeps T's record and is cloned as
// a plain T.
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    static_assert(std::is_base_of_v<Component, Base>);
    using Base::Base;

    static const ClassInfo& info() {
        // Built on first use and kept until the program ends, so derived records can hold its
        // address as their base.
        static const ClassInfo kInfo = build();
        return kInfo;
    }
    const ClassInfo& classInfo() const override { return info(); }
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }

private:
    static ClassInfo build() {
        ClassInfo ci;
        ci.name = std::string(detail::typeName<T>());
        ci.type = &typeid(T);
        // A class directly on Component keeps a null base, which ends the walks in ClassInfo.
        if constexpr (!std::is_same_v<Base, Component>) ci.base = &Base::info();
        Reflector<T> r(ci);
        // A T without its own reflect may inherit one that takes its base's Reflector; r doesn't
        // fit that, so it is skipped and the base's entries are found through ci.base.
        if constexpr (requires { T::reflect(r); }) T::reflect(r);
        ci.hooks = detail::hookMask<T>();
        ci.contactHooks = detail::contactHookMask<T>();
        return ci;
    }
};

}  // namespace engine
