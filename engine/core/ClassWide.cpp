#include "engine/core/ClassWide.h"

#include <algorithm>

namespace engine {

std::vector<ClassWideBase*>& ClassWideBase::registry() {
    // A function-local list: class-wide fields register during static initialisation, in
    // whatever order the linker runs it.
    static std::vector<ClassWideBase*> all;
    return all;
}

ClassWideBase::ClassWideBase() {
    registry().push_back(this);
}

ClassWideBase::~ClassWideBase() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ClassWideBase::resetAll() {
    for (ClassWideBase* c : registry())
        c->reset();
}

}  // namespace engine
