// A class-wide (static) field of a component class: one value shared by every instance, put
// back to its declared value whenever an Engine is built, so that each engine starts afresh
// instead of inheriting what an earlier one left behind (tests, a reloaded app).
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class ClassWideBase {
public:
    /// Puts every class-wide field of the process back to its declared value. The Engine's
    /// constructor calls it; nothing else needs to.
    static void resetAll();

    ClassWideBase(const ClassWideBase&) = delete;
    ClassWideBase& operator=(const ClassWideBase&) = delete;

protected:
    ClassWideBase();
    ~ClassWideBase();
    virtual void reset() = 0;

private:
    static std::vector<ClassWideBase*>& registry();
};

/// Declared in the class as `static engine::ClassWide<float> sightDistance;` and defined once
/// in its source with the declared value: `engine::ClassWide<float> EnemyAI::sightDistance{60};`.
/// Reads and writes cost what a plain static's do (the value is stored inline).
template <class T>
class ClassWide final : public ClassWideBase {
public:
    ClassWide() : declared_(), value_() {}
    explicit ClassWide(T declared) : declared_(declared), value_(std::move(declared)) {}

    /// The value; for a reference, its target (or null), as the reference's own get() gives.
    decltype(auto) get() {
        if constexpr (kIsRef)
            return value_.get();
        else
            return (value_);
    }
    decltype(auto) get() const {
        if constexpr (kIsRef)
            return value_.get();
        else
            return (value_);
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }

    /// `Instance->Method()` reaches the target of a reference; other types give their members.
    decltype(auto) operator->() {
        if constexpr (requires(T & t) { t.operator->(); })
            return (value_);
        else
            return &value_;
    }
    decltype(auto) operator->() const {
        if constexpr (requires(const T& t) { t.operator->(); })
            return (value_);
        else
            return &value_;
    }
    /// `if (Instance)` for references and other types that test as bool.
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>) {
        return static_cast<bool>(value_);
    }

    template <class U>
    requires std::is_assignable_v<T&, U&&> ClassWide& operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }
    template <class U>
    ClassWide& operator+=(const U& v) {
        value_ += v;
        return *this;
    }
    template <class U>
    ClassWide& operator-=(const U& v) {
        value_ -= v;
        return *this;
    }
    T& operator++() { return ++value_; }
    T& operator--() { return --value_; }
    T operator++(int) { return value_++; }
    T operator--(int) { return value_--; }

private:
    static constexpr bool kIsRef = requires(T& t) {
        t.get();
        t.operator->();
    };
    void reset() override { value_ = declared_; }

    T declared_;
    T value_;
};

}  // namespace engine
