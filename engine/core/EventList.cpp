#include "engine/core/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void EventList::add(Component& target, std::string method, Arg arg) {
    entries_.push_back({Ref<Object>(&target), std::move(method), std::move(arg)});
}

void EventList::add(GameObject& target, std::string method, Arg arg) {
    entries_.push_back({Ref<Object>(&target), std::move(method), std::move(arg)});
}

void EventList::invoke(Log& log) const {
    // Copied first: a call may rewire the list it came from.
    std::vector<Entry> calls = entries_;
    for (const Entry& e : calls) {
        Object* o = e.target.get();
        if (!o) continue;
        if (auto* c = dynamic_cast<Component*>(o)) {
            if (const MethodInfo* m = c->classInfo().findMethod(e.method)) {
                if (Routine r = m->call(*c, e.arg)) c->startRoutine(std::move(r));
            } else {
                log.warning("event: {0} has no method '{1}'", c->className(), e.method);
            }
        } else if (auto* g = dynamic_cast<GameObject*>(o)) {
            if (e.method == "SetActive") {
                const bool* on = std::get_if<bool>(&e.arg);
                g->setActive(on ? *on : true);
            } else {
                log.warning("event: object '{0}' has no method '{1}'", g->name(), e.method);
            }
        }
    }
}

}  // namespace engine
