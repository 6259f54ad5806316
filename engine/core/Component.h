// Base of every behaviour attached to a game object: lifecycle hooks, the enabled flag, and
// the object's services (routines, delayed calls, messages, clock, preferences, input).
// Concrete classes derive from Behaviour<T> (Behaviour.h), which registers them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Input;
class Log;
class Prefs;
class Random;
class Time;
class Transform;
struct Collision;
struct ControllerHit;

class Component : public Object {
public:
    Component() = default;
    /// Copies the designer state only (the enabled flag and the derived class's fields); the
    /// copy belongs to no object until the engine attaches it.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Lifecycle, called by the engine in this order (docs/ARCHITECTURE.md):
    // awake once when the object is first active; onEnable each time it becomes active and
    // enabled; start once before its first frame; update / fixedUpdate / lateUpdate while
    // active and enabled; onDisable; onDestroy once if it woke.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Contacts reach every component of the object, enabled or not.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onControllerColliderHit(const ControllerHit&) {}
    virtual void onAnimatorIK(int /*layer*/) {}
    virtual void onAnimatorMove() {}
    /// The app went to the background (true) or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    virtual const ClassInfo& classInfo() const = 0;
    virtual std::unique_ptr<Component> cloneComponent() const = 0;
    std::string_view className() const { return classInfo().name; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled, woken and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool hasStarted() const { return started_; }

    template <class T>
    T* getComponent() const;

    // Services of the engine the object lives in.
    Engine& engine() const;
    const Time& time() const;
    Time& timeControl() const;  ///< for the few components that set the time scale or step
    Prefs& prefs() const;
    Input& input() const;
    Random& random() const;
    Log& log() const;

    // Timed routines; they end when the object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    /// Starts a registered routine method by name with an optional argument.
    RoutineHandle startRoutine(std::string_view method, const Arg& arg = {});
    void stopRoutine(RoutineHandle h);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Calls by name on the game clock. They go on while the object is inactive or the
    // component disabled, and end with the component. A 0 delay runs at the next pass.
    void invoke(std::string_view method, float delay, const Arg& arg = {});
    void invokeRepeating(std::string_view method, float delay, float interval);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;

    /// Calls a registered method on this component at once; false when there is none.
    bool call(std::string_view method, const Arg& arg = {});

    /// The class info componentAs keeps its answers in: the class's own, or null for a class
    /// that shares its base's info (derived without a Behaviour of its own), which is always
    /// cast. Found at the first look-up, so later ones skip the virtual call.
    const ClassInfo* kindInfo() const {
        if (!kindInfoKnown_) findKindInfo();
        return kindInfo_;
    }

private:
    friend class ComponentIndex;
    friend class Engine;
    friend class GameObject;
    friend class RoutineRunner;
    friend class Scheduler;

    void findKindInfo() const;

    GameObject* owner_ = nullptr;
    mutable const ClassInfo* kindInfo_ = nullptr;
    mutable bool kindInfoKnown_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  ///< onEnable ran and onDisable has not
    bool destroyPending_ = false;
    bool startQueued_ = false;
    int32_t hookSlot_[kHookListCount] = {-1, -1, -1};
    int32_t indexSlot_ = -1;  ///< place in the engine's index by class, -1 unlisted
    uint32_t indexBucket_ = 0;
    uint32_t routineCount_ = 0;
    std::vector<uint32_t> invokeSlots_;  ///< pending delayed calls of this component
};

namespace detail {
/// The look-up's slow step, kept out of line so that the remembered path stays short: the
/// places after a type's taken own one, the list, then the dynamic cast, remembered. Places
/// are filled in order and never emptied, so an empty one ends the search.
template <class T>
[[gnu::noinline]] T* castAndRemember(Component* c, const ClassInfo* info) {
    const std::type_info* key = &typeid(T);
    if (info) {
        const size_t own = ClassInfo::kindPlace(key);
        bool full = true;
        for (size_t i = 0; i < ClassInfo::kKindProbes; ++i) {
            const ClassInfo::Kind& k = info->kinds[ClassInfo::kindProbe(own, i)];
            if (k.type == key) return k.yes ? static_cast<T*>(c) : nullptr;
            if (!k.type) {
                full = false;
                break;
            }
        }
        if (full)
            for (const ClassInfo::Kind& k : info->moreKinds)
                if (k.type == key) return k.yes ? static_cast<T*>(c) : nullptr;
    }
    T* t = dynamic_cast<T*>(c);
    if (info) info->rememberKind(key, t != nullptr);
    return t;
}
}  // namespace detail

/// `c` as a T, or null. An object of exactly T is known by its type alone; otherwise the
/// answer of a dynamic cast is remembered per class, so that the components looked up every
/// frame cost one table read instead. A class that derives from a component without
/// Behaviour of its own shares its base's info, so it is always cast.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        if (&typeid(*c) == &typeid(T)) return static_cast<T*>(c);
        const ClassInfo* info = c->kindInfo();
        if (info) {
            // The type's own place, then the next: how often a type's answer sits one place
            // on depends on where the link puts the types, so it must not cost a call.
            const size_t own = ClassInfo::kindPlace(&typeid(T));
            const ClassInfo::Kind& k = info->kinds[own];
            if (k.type == &typeid(T)) return k.yes ? static_cast<T*>(c) : nullptr;
            if (k.type) {
                const ClassInfo::Kind& next = info->kinds[ClassInfo::kindProbe(own, 1)];
                if (next.type == &typeid(T)) return next.yes ? static_cast<T*>(c) : nullptr;
            }
        }
        return detail::castAndRemember<T>(c, info);
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace engine
