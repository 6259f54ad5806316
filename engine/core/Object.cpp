#include "engine/core/Object.h"

namespace engine {

namespace {
// The clone in progress on this thread, if any. Set only for the span of one clone call.
thread_local CloneContext* tCurrentClone = nullptr;
}  // namespace

CloneContext::CloneContext() : previous_(tCurrentClone) {
    tCurrentClone = this;
}

CloneContext::~CloneContext() {
    tCurrentClone = previous_;
}

void CloneContext::noteCopy(RefBase& ref) {
    if (tCurrentClone) tCurrentClone->refs_.push_back(&ref);
}

void CloneContext::remap() {
    for (RefBase* ref : refs_) {
        Object* target = ref->object();
        if (!target) continue;
        auto it = copies_.find(target);
        if (it != copies_.end()) ref->life_ = it->second->lifeline();
    }
    refs_.clear();
}

}  // namespace engine
