// Base of everything a Ref can point at (game objects and components), and Ref itself:
// a reference that reads as empty once its target has been destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; `target` is cleared when the object dies.
struct Lifeline {
    Object* target;
};

class Object {
public:
    Object() : life_(std::make_shared<Lifeline>(Lifeline{this})) {}
    /// A copy is a new object with a lifeline of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->target = nullptr; }

    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

private:
    std::shared_ptr<Lifeline> life_;
};

class RefBase;

/// While a clone is being made, every Ref copied into the new objects is noted here, so that
/// references into the copied tree can be pointed at the copies once all of them exist.
/// Only the engine's clone operation creates one; at most one is active per thread.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void map(const Object& original, Object& copy) { copies_[&original] = &copy; }
    /// Points every noted Ref whose target was copied at that copy.
    void remap();

    static void noteCopy(RefBase& ref);

private:
    std::unordered_map<const Object*, Object*> copies_;
    std::vector<RefBase*> refs_;
    CloneContext* previous_;
};

class RefBase {
public:
    /// The target, or null when there is none or it has been destroyed.
    Object* object() const { return life_ ? life_->target : nullptr; }
    void reset() { life_.reset(); }

protected:
    RefBase() = default;
    explicit RefBase(const Object* o) : life_(o ? o->lifeline() : nullptr) {}
    RefBase(const RefBase& o) : life_(o.life_) {
        if (life_) CloneContext::noteCopy(*this);
    }
    RefBase(RefBase&&) noexcept = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase& operator=(RefBase&&) noexcept = default;
    ~RefBase() = default;

private:
    friend class CloneContext;
    std::shared_ptr<Lifeline> life_;
};

/// A reference to a game object or component that knows when its target is gone.
/// Copying a component during a clone re-points its Refs at the cloned objects.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}      // NOLINT: implicit like a pointer
    Ref(T* p) : RefBase(p) {}   // NOLINT
    Ref(T& p) : RefBase(&p) {}  // NOLINT
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& o) : RefBase(o) {}  // NOLINT

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return object() != nullptr; }
    operator T*() const { return get(); }  // NOLINT: lets a Ref stand where a pointer is taken

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return object() == o.object();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return object() == nullptr; }
};

}  // namespace engine
