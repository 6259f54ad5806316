#include "engine/core/ClassInfo.h"

#include <atomic>

#include "engine/core/Routine.h"

namespace engine {

namespace detail {
uint32_t nextKindSlot() {
    static std::atomic<uint32_t> last{0};
    return ++last;
}
}  // namespace detail

void ClassInfo::rememberKind(uint32_t slot, bool yes) const {
    if (slot >= kinds.size()) kinds.resize(slot + 1, kKindUnknown);
    kinds[slot] = yes ? kKindYes : kKindNo;
}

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
