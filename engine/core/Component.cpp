/*
 * Passes a component's requests on to the engine that its owning object lives in: services,
 * routines and delayed calls. Methods given by name are either looked up in the class info here
 * and called at once, or handed to the scheduler as a name. Whatever goes through engine() needs
 * an owner that is in an engine, so none of it works in a constructor.
 */
#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    Engine* e = owner_ ? owner_->engine() : nullptr;
    assert(e && "component used outside a scene");
    return *e;
}

const Time& Component::time() const {
    return engine().time();
}
Time& Component::timeControl() const {
    return engine().time();
}
Prefs& Component::prefs() const {
    return engine().prefs();
}
Input& Component::input() const {
    return engine().input();
}
Random& Component::random() const {
    return engine().random();
}
Log& Component::log() const {
    return engine().log();
}

void Component::findKindInfo() const {
    const ClassInfo& info = classInfo();
    // typeid(*this) is the dynamic type. A class without a Behaviour of its own inherits
    // classInfo(), so the two types differ and it gets null; kindInfoKnown_ then marks that null
    // as a found answer.
    kindInfo_ = info.type == &typeid(*this) ? &info : nullptr;
    kindInfoKnown_ = true;
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // A template or an unattached component just stores the flag.
    if (owner_ && !owner_->isTemplate())
        if (Engine* e = owner_->engine()) e->refreshComponent(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // A component on an inactive object cannot run routines.
    if (!owner_->activeInHierarchy()) {
        log().warning("routine not started: '{0}' is inactive", owner_->name());
        return {};
    }
    return engine().routines().start(std::move(routine), this);
}

RoutineHandle Component::startRoutine(std::string_view method, const Arg& arg) {
    const MethodInfo* m = classInfo().findMethod(method);
    if (!m) {
        log().warning("{0} has no routine '{1}'", className(), method);
        return {};
    }
    // The method is called before the active check, so its code can run even when the routine it
    // returns is then dropped.
    Routine r = m->call(*this, arg);
    if (!r) return {};
    if (!owner_->activeInHierarchy()) {
        log().warning("routine '{0}' not started: '{1}' is inactive", method, owner_->name());
        return {};
    }
    return engine().routines().start(std::move(r), this, method);
}

void Component::stopRoutine(RoutineHandle h) {
    engine().routines().stop(h);
}

void Component::stopRoutine(std::string_view name) {
    if (!name.empty()) engine().routines().stopAll(*this, name);
}

void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

void Component::invoke(std::string_view method, float delay, const Arg& arg) {
    // The 0 is the interval, which makes this a single call.
    engine().scheduler().schedule(*this, method, delay, 0, arg);
}

void Component::invokeRepeating(std::string_view method, float delay, float interval) {
    engine().scheduler().schedule(*this, method, delay, interval, {});
}

void Component::cancelInvoke() {
    engine().scheduler().cancel(*this, {});
}

void Component::cancelInvoke(std::string_view method) {
    // An empty name means every call to cancel(), as cancelInvoke() uses it, so it is stopped
    // here.
    if (!method.empty()) engine().scheduler().cancel(*this, method);
}

bool Component::isInvoking() const {
    return !invokeSlots_.empty();
}

bool Component::isInvoking(std::string_view method) const {
    return engine().scheduler().isPending(*this, method);
}

bool Component::call(std::string_view method, const Arg& arg) {
    const MethodInfo* m = classInfo().findMethod(method);
    if (!m) {
        log().warning("{0} has no method '{1}'", className(), method);
        return false;
    }
    if (m->callPlain) {
        m->callPlain(*m, *this);  // takes no argument: `arg` goes unread, as `call` leaves it
        return true;
    }
    // The handle is dropped: call() returns true even if an inactive object refused the routine.
    if (Routine r = m->call(*this, arg)) startRoutine(std::move(r));
    return true;
}

}  // namespace engine
