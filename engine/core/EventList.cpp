/*
 * Keeps calls wired by method name and runs them later. Adding checks the name against the target
 * and logs a miss when the target has an engine, but stores the entry either way. Invoking
 * resolves each stored reference afresh, picks the argument, and dispatches on whether the object
 * is a component or a game object.
 */
#include "engine/core/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void EventList::add(Component& target, std::string method, Arg arg) {
    if (!target.classInfo().findMethod(method))
        if (Engine* e = target.gameObject().engine())
            e->log().warning("event: {0} on '{1}' has no method '{2}'", target.className(),
                             target.gameObject().name(), method);
    // The move comes last because the check and the warning above still read the name.
    entries_.push_back({Ref<Object>(&target), std::move(method), std::move(arg)});
}

void EventList::add(GameObject& target, std::string method, Arg arg) {
    if (method != "SetActive")
        if (Engine* e = target.engine())
            e->log().warning("event: object '{0}' has no method '{1}'", target.name(), method);
    entries_.push_back({Ref<Object>(&target), std::move(method), std::move(arg)});
}

void EventList::invoke(Log& log, const Arg& value) const {
    // Copied first: a call may rewire the list it came from.
    std::vector<Entry> calls = entries_;
    for (const Entry& e : calls) {
        Object* o = e.target.get();
        if (!o) continue;
        // An argument fixed at wiring wins: an entry wired with true still gets true when the
        // caller passes false.
        const Arg& arg = std::holds_alternative<std::monostate>(e.arg) ? value : e.arg;
        if (auto* c = dynamic_cast<Component*>(o)) {
            if (const MethodInfo* m = c->classInfo().findMethod(e.method)) {
                // A call that hands back a routine has only begun its work; the component it was
                // called on runs the rest.
                if (Routine r = m->call(*c, arg)) c->startRoutine(std::move(r));
            } else {
                log.warning("event: {0} has no method '{1}'", c->className(), e.method);
            }
        } else if (auto* g = dynamic_cast<GameObject*>(o)) {
            if (e.method == "SetActive") {
                // Without a bool, whether no value or another type, the object is switched on.
                const bool* on = std::get_if<bool>(&arg);
                g->setActive(on ? *on : true);
            } else {
                log.warning("event: object '{0}' has no method '{1}'", g->name(), e.method);
            }
        }
    }
}

}  // namespace engine
