/*
 * Fills the table of remembered type answers, and searches a class and then its bases by name.
 */
#include "engine/core/ClassInfo.h"

#include "engine/core/Routine.h"

namespace engine {

// From own place 30 the probes are 30, 31, 0 and 1. An existing entry for `t` isn't looked for, so
// call this only after a look-up has missed.
void ClassInfo::rememberKind(const std::type_info* t, bool yes) const {
    const size_t own = kindPlace(t);
    for (size_t i = 0; i < kKindProbes; ++i) {
        Kind& place = kinds[kindProbe(own, i)];
        if (!place.type) {
            place = {t, yes};
            return;
        }
    }
    moreKinds.push_back({t, yes});
}

// A class's own record hides a base's of the same name.
const MethodInfo* ClassInfo::findMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const MethodInfo& m : c->methods)
            if (m.name == method) return &m;
    return nullptr;
}

const FieldInfo* ClassInfo::findField(std::string_view field) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == field) return &f;
    return nullptr;
}

bool ClassInfo::isA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == className) return true;
    return false;
}

}  // namespace engine
