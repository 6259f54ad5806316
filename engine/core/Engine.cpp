/*
 * Takes components through their lives and swaps scenes, driven by frame. Changes of activity go
 * through refreshActive to refreshComponent, which calls awake and onEnable at once and queues
 * start for runStarts; once started, a component enters the hook lists that runHook walks.
 * Destruction and scene loads are normally just requested during a frame, and endOfFrameWork
 * carries them out when no hook pass is running. Callbacks may change the scene at almost any
 * point, so queues hold Ref handles, which turn null when their target dies, and are swapped out
 * before they are worked through.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassWide.h"

namespace engine {

namespace {
// Accumulator slack so that float frame times which are whole multiples of the step (1/30 s
// frames with 1/60 s steps) give the same number of steps every frame.
constexpr double kStepSlack = 1e-6;  // s
}  // namespace

Engine::Engine()
    : persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(*this, "")) {
    // Both scenes are live from the start, so objects created before the first load wake at once.
    persistent_->live_ = true;
    active_->live_ = true;
    ClassWideBase::resetAll();
}

Engine::~Engine() {
    shutdown();
}

// ---------------------------------------------------------------- lifecycle plumbing

bool Engine::activeNow(const GameObject& g) {
    // A template, or an object in a scene still being built, counts as inactive whatever its own
    // flag says.
    const bool live = g.scene_ && g.scene_->live_ && !g.isTemplate_;
    // Reads the parent's stored state instead of climbing to the root, so parents have to be
    // refreshed before their children.
    const bool parentActive = g.parent_ ? g.parent_->activeInHierarchy_ : live;
    return live && g.activeSelf_ && parentActive;
}

// Brings the stored activity of a subtree up to date and tells the components of each object that
// changed. An object marked for destruction is skipped, but its children are still visited.
void Engine::refreshActive(GameObject& top) {
    // Below an object whose own state holds, nothing changes either: every state follows from
    // the parent's and the object's own flag (a mark moved onto what it hit, every shot).
    if (!top.destroyPending_ && activeNow(top) == top.activeInHierarchy_) return;
    auto apply = [this](GameObject& g) {
        const bool now = activeNow(g);
        if (now == g.activeInHierarchy_) return;
        // Stored before the components are told, because refreshComponent and their callbacks read
        // it.
        g.activeInHierarchy_ = now;
        // By index with the size read each time, since a callback may add a component to this
        // object.
        for (size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            if (!now) routines_.stopAll(c);  // routines end with their object's activity
            refreshComponent(c);
        }
    };
    if (top.children_.empty()) {  // most pooled copies and marks: nothing to gather
        if (!top.destroyPending_) apply(top);
        return;
    }
    // Gather first, depth first with parents before children: callbacks may change the
    // hierarchy while it is walked. Small trees (a shell and its model) fit the fixed list.
    constexpr size_t kFixed = 8;
    // Objects past the eighth go to the vector: of ten, index 9 is found at more[1]. The Refs let
    // the second pass skip what a callback has destroyed meanwhile.
    Ref<GameObject> fixed[kFixed];
    std::vector<Ref<GameObject>> more;
    size_t count = 0;
    auto gather = [&](auto& self, GameObject& g) -> void {
        if (count < kFixed) {
            fixed[count] = &g;
        } else {
            if (more.empty()) more.reserve(kFixed);
            more.emplace_back(&g);
        }
        ++count;
        for (const auto& ch : g.children_)
            self(self, *ch);
    };
    gather(gather, top);
    for (size_t i = 0; i < count; ++i) {
        GameObject* g = i < kFixed ? fixed[i].get() : more[i - kFixed].get();
        if (g && !g->destroyPending_) apply(*g);
    }
}

// Compares what the component should be with live_ and makes the one transition needed, so
// repeated calls do no harm. awake depends on the object's activity alone: a disabled component on
// an active object still gets it, once.
void Engine::refreshComponent(Component& c) {
    GameObject& g = *c.owner_;
    // Listed by its object's state alone, as findObjectsOfType sees it, destroy pending or not.
    index_.set(c, g.activeInHierarchy_);
    if (c.destroyPending_) return;
    if (g.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Worked out after awake, which may have disabled the component, deactivated its object or
    // asked for its destruction.
    bool want = g.activeInHierarchy_ && c.enabled_ && c.awoken_ && !c.destroyPending_;
    if (want == c.live_) return;
    if (want) {
        // Set before onEnable, so a nested refresh from inside the callback sees the component as
        // already on and does not call it twice.
        c.live_ = true;
        c.onEnable();
        if (!c.live_) return;  // switched itself off again
        // A component that has started returns to its hooks right away; a new one waits for start.
        // startQueued_ keeps it from being queued twice when it is switched off and on before
        // start has run.
        if (c.started_) {
            hookAdd(c);
        } else if (!c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    } else {
        c.live_ = false;
        hookRemove(c);
        c.onDisable();
    }
}

// On an inactive object nothing happens yet; refreshActive wakes the component when the object
// becomes active.
void Engine::attached(Component& c) {
    if (c.owner_->activeInHierarchy_) refreshComponent(c);
}

// Bit i of the class's hooks stands for list i, in runHook's numbering: 0 update, 1 fixedUpdate, 2
// lateUpdate. A mask of 5 therefore joins lists 0 and 2. The slot, -1 while unlisted, prevents
// double entries and lets hookRemove find the place without a search.
void Engine::hookAdd(Component& c) {
    uint32_t hooks = c.classInfo().hooks;
    for (int i = 0; i < kHookListCount; ++i) {
        if (!(hooks & (1u << i)) || c.hookSlot_[i] >= 0) continue;
        c.hookSlot_[i] = int32_t(hooks_[i].size());
        hooks_[i].push_back(&c);
    }
}

void Engine::hookRemove(Component& c) {
    for (int i = 0; i < kHookListCount; ++i) {
        if (c.hookSlot_[i] < 0) continue;
        // A hole instead of an erase: moving later entries down during a pass would make runHook
        // miss one.
        hooks_[i][size_t(c.hookSlot_[i])] = nullptr;
        c.hookSlot_[i] = -1;
        hookHoles_ = true;
    }
}

// Closes the holes in place and keeps the order. From [A, null, C] comes [A, C], and C's slot
// changes from 2 to 1. It must not run during a hook pass.
void Engine::compactHooks() {
    for (int i = 0; i < kHookListCount; ++i) {
        auto& list = hooks_[i];
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->hookSlot_[i] = int32_t(out);
            list[out++] = c;
        }
        list.resize(out);
    }
    hookHoles_ = false;
}

// A start that enables further components puts them in the emptied queue, and the outer loop
// starts those in the same call.
void Engine::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            // Switched off since it was queued: it is dropped here, and refreshComponent queues it
            // again when it is next enabled.
            if (!c->live_ || c->started_ || c->destroyPending_) continue;
            c->started_ = true;
            c->start();
            // start may have switched the component off. If it went off and on again it is listed
            // already, and hookAdd skips the filled slots.
            if (c->live_) hookAdd(*c);
        }
    }
}

void Engine::runHook(int list) {
    // By index and up to the size at entry: components enabled during the pass wait for the
    // next frame, and removals leave holes that are compacted at the end of the frame.
    auto& items = hooks_[list];
    // Growth during the pass may move the vector's storage, which indexing through the reference
    // survives and an iterator would not.
    const size_t n = items.size();
    switch (list) {
        case 0:
            for (size_t i = 0; i < n; ++i)
                if (Component* c = items[i]) c->update();
            break;
        case 1:
            for (size_t i = 0; i < n; ++i)
                if (Component* c = items[i]) c->fixedUpdate();
            break;
        default:
            for (size_t i = 0; i < n; ++i)
                if (Component* c = items[i]) c->lateUpdate();
            break;
    }
}

// ---------------------------------------------------------------- destruction

void Engine::destroy(Object& obj, float delay) {
    // A delayed request leaves no mark on the object, which goes on as normal until endOfFrameWork
    // finds it due.
    if (delay > 0) {
        delayedDestroy_.push_back({time_.timeAsDouble() + delay, Ref<Object>(&obj)});
        return;
    }
    // The mark keeps a second request out of the queue. Hook lists are not touched here, so the
    // object still gets its calls until the end of the frame.
    if (auto* g = dynamic_cast<GameObject*>(&obj)) {
        if (g->destroyPending_) return;
        g->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&obj)) {
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
    }
    destroyQueue_.emplace_back(&obj);
}

// Ends a component in a fixed order: unlisted, marked and off its hooks before any callback, so
// that nothing done in onDisable or onDestroy can enable it again. onDisable is called only if it
// was live, onDestroy only if it was ever awake.
void Engine::teardown(Component& c) {
    index_.retire(c);  // before the callbacks, which cannot list it again
    bool wasLive = c.live_;
    c.destroyPending_ = true;
    c.live_ = false;
    hookRemove(c);
    routines_.stopAll(c);
    scheduler_.cancel(c, {});
    if (wasLive) c.onDisable();
    if (c.awoken_) {
        c.awoken_ = false;  // onDestroy runs once
        c.onDestroy();
    }
    // What the callbacks started ends with the component too.
    routines_.stopAll(c);
    scheduler_.cancel(c, {});
}

// Tears down the whole subtree, parents before children, and frees the memory only afterwards, so
// callbacks can still reach their relatives.
void Engine::destroyNow(GameObject& obj) {
    std::vector<GameObject*> objs;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        objs.push_back(g);
        // Pushed last to first, so that the stack hands the children out in their own order.
        for (size_t i = g->childCount(); i-- > 0;)
            stack.push_back(g->child(i));
    }
    Ref<GameObject> keep = &obj;
    for (GameObject* g : objs) {
        g->destroyPending_ = true;
        g->activeInHierarchy_ = false;
        for (size_t i = 0; i < g->components_.size(); ++i)
            teardown(*g->components_[i]);
    }
    // A callback may have destroyed the object already, and then there is nothing left to free.
    if (!keep) return;
    // A top-level template is owned by its scene's template list and has to be erased there.
    if (obj.isTemplate_ && !obj.parent_) {
        auto& list = obj.scene_->templates_;
        std::erase_if(list, [&](auto& t) { return t.get() == &obj; });
        return;
    }
    // Ownership leaves the parent or scene first; the reset then deletes the object with its
    // children.
    std::unique_ptr<GameObject> owned = obj.detachSelf();
    owned.reset();
}

void Engine::destroyNow(Component& c) {
    teardown(c);
    GameObject& g = *c.owner_;
    std::erase_if(g.components_, [&](auto& p) { return p.get() == &c; });
    g.contactHooksKnown_ = false;
}

// Due delayed requests join the queue first, then the queue is emptied, the hook lists are closed
// up, and a scene load comes last.
void Engine::endOfFrameWork() {
    const double now = time_.timeAsDouble() + Time::kClockSlack;
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].due <= now) {
            if (Object* o = delayedDestroy_[i].target.get()) destroy(*o);
            // The next entry moves into place i, so the index stays.
            delayedDestroy_.erase(delayedDestroy_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // Objects that onDestroy asks to destroy land in the fresh queue and go in this same frame
    // end.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (Ref<Object>& ref : batch) {
            Object* o = ref.get();
            // Already gone, for instance as the child of an object earlier in the batch.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                destroyNow(*g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                destroyNow(*c);
            }
        }
    }
    if (hookHoles_) compactHooks();

    if (pendingLoad_) {
        // An asynchronous load spends one whole frame end at 0.9 before it activates.
        if (!pendingLoad_->progress || ++pendingLoad_->framesWaited >= 2) {
            // Moved out before the switch, so a load requested by a callback of the new scene is
            // kept for a later frame end.
            std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
            switchScene(load->scene);
            if (load->progress) {
                load->progress->progress = 1;
                load->progress->isDone = true;
            }
        } else {
            pendingLoad_->progress->progress = 0.9f;  // built at the end of the next frame
        }
    }
}

// ---------------------------------------------------------------- frame

void Engine::frame(float realDelta) {
    mainThread_.drain();
    time_.beginFrame(realDelta);
    input_.beginFrame(time_.frameCount());
    routines_.beginFrame();
    for (auto& s : systems_)
        s->frameStart();
    // Ahead of the fixed steps, so that start comes before a component's first fixedUpdate; the
    // second call below does the same for update when a step has enabled something.
    runStarts();

    int steps = 0;
    // Runs as many whole steps as the time saved up allows: a 1/30 s frame with 1/60 s steps gives
    // two, a shorter frame perhaps none.
    while (time_.accumulator_ + kStepSlack >= time_.fixedDeltaTime_) {
        if (steps == Time::kMaxFixedStepsPerFrame) {
            // At the limit the whole steps still owed are dropped and only the fraction is kept:
            // 0.11 s left with 0.02 s steps becomes 0.01 s. Otherwise one slow frame would burden
            // the following ones.
            time_.accumulator_ = std::fmod(time_.accumulator_, double(time_.fixedDeltaTime_));
            break;
        }
        // Copied, so that a fixedUpdate which changes the step length does not affect the step in
        // progress.
        const float step = time_.fixedDeltaTime_;
        // May end up to the slack below zero; the next frame's time makes up for it.
        time_.accumulator_ -= step;
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        runHook(1);
        for (auto& s : systems_)
            s->fixedStep(step);
        routines_.resumeFixedStep();
        time_.inFixedStep_ = false;
        ++steps;
    }

    runStarts();
    runHook(0);
    scheduler_.run();
    routines_.resumeFrame();
    for (auto& s : systems_)
        s->animate();
    runHook(2);
    for (auto& s : systems_)
        s->lateFrame();
    // Before the destruction, so these routines can still use objects marked during this frame.
    routines_.resumeEndOfFrame();
    endOfFrameWork();
}

std::vector<Ref<Component>> Engine::liveComponents() const {
    // Gathered first: the callbacks may change the scene while they are told.
    std::vector<Ref<Component>> live;
    forEachObject([&](GameObject& g) {
        for (auto& c : g.components_)
            if (c->live_) live.emplace_back(c.get());
    });
    return live;
}

void Engine::setPaused(bool paused) {
    for (auto& c : liveComponents())
        if (c) c->onApplicationPause(paused);
    for (auto& s : systems_)
        s->applicationPause(paused);
    // After the callbacks, so that what they store on pausing is saved too.
    if (paused) savePrefs();
}

void Engine::shutdown() {
    if (shutDown_) return;
    // Set first: the destructor calls shutdown again, and a quit callback may as well.
    shutDown_ = true;
    // All are told while both scenes still stand; the teardown starts only after the last one.
    for (auto& c : liveComponents())
        if (c) c->onApplicationQuit();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        if (!scene) continue;
        for (auto& s : systems_)
            s->sceneUnloading(*scene);
        while (!scene->roots_.empty())
            destroyNow(*scene->roots_.back());
    }
    // Last, to include preferences written by onDisable and onDestroy.
    savePrefs();
}

void Engine::savePrefs() {
    if (prefs_.wasOpened()) prefs_.checkpoint();
}

// ---------------------------------------------------------------- scenes

bool Engine::loadScene(std::string_view name) {
    // Only notes the request; endOfFrameWork does the switch. An unknown name leaves an earlier
    // pending request in force.
    if (name.empty() || !registry_.contains(name)) {
        log_.error("scene '{0}' does not exist; staying in '{1}'", name, activeSceneName());
        return false;
    }
    if (pendingLoad_) log_.info("scene load '{0}' replaces '{1}'", name, pendingLoad_->scene);
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{std::string(name), nullptr});
    return true;
}

std::shared_ptr<const SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    auto progress = std::make_shared<SceneLoad>();
    progress->scene = name;
    // For an unknown name the caller still gets an object and not null, but no load will ever
    // advance it.
    if (!loadScene(name)) return progress;
    pendingLoad_->progress = progress;
    return progress;
}

bool Engine::reloadScene() {
    return loadScene(activeSceneName());
}

// Switches before it returns, so references into the old active scene are dead afterwards. Not
// meant to be called from that scene's own callbacks, whose objects it deletes.
bool Engine::loadSceneNow(std::string_view name) {
    if (name.empty() || !registry_.contains(name)) {
        log_.error("scene '{0}' does not exist; staying in '{1}'", name, activeSceneName());
        return false;
    }
    // Copied, because the name may be a view into the active scene, which is deleted before the
    // name is last used.
    switchScene(std::string(name));
    return true;
}

// The old scene is torn down completely before the new one is built, so the two never exist side
// by side. Objects in the persistent scene are left alone.
void Engine::switchScene(const std::string& name) {
    const SceneBuilder* builder = registry_.find(name);
    if (!builder) return;
    if (active_) {
        for (auto& s : systems_)
            s->sceneUnloading(*active_);
        // Looks again after every object, so roots created by a dying object's callbacks are
        // removed as well.
        while (!active_->roots_.empty())
            destroyNow(*active_->roots_.back());
        active_.reset();
    }
    // Only entries whose component died are dropped; persistent components still get their start.
    std::erase_if(startQueue_, [](const Ref<Component>& r) { return !r; });
    savePrefs();
    time_.levelLoadTime_ = time_.time_;

    // The new scene is not live while the builder runs, so nothing wakes until every object is in
    // place and an awake can find the others.
    active_ = std::make_unique<Scene>(*this, name);
    (*builder)(*active_);
    for (auto& s : systems_)
        s->sceneBuilt(*active_);
    active_->live_ = true;
    // Gathered first, as an awake may add or destroy roots. Their start calls come later, from
    // runStarts.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_)
        roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) refreshActive(*r);
    for (auto& s : systems_)
        s->sceneLoaded(*active_);
    log_.info("scene '{0}' loaded", name);
}

// The whole tree moves, even when called with a child, because a scene owns its roots and not
// single descendants.
void Engine::keepAcrossLoads(GameObject& obj) {
    GameObject& top = obj.root();
    if (top.scene_ == persistent_.get() || top.isTemplate_) return;
    std::unique_ptr<GameObject> owned = top.detachSelf();
    if (owned) persistent_->adopt(std::move(owned));
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    // A child joins its parent's scene, so one created under a persistent object outlives scene
    // loads too.
    Scene& scene = parent ? *parent->scene_ : *active_;
    GameObject& g = scene.create(std::move(name), parent);
    if (!g.isTemplate_) refreshActive(g);
    return g;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    return instantiateImpl(original, parent, nullptr, nullptr);
}

GameObject& Engine::instantiate(const GameObject& original, const Vec3& position,
                                const Quat& rotation, GameObject* parent) {
    return instantiateImpl(original, parent, &position, &rotation);
}

// Copies settings, components and children but not the activity state, which refreshActive works
// out later. Each pair of original and copy is recorded in ctx, so that remap can point references
// within the tree at the copies.
std::unique_ptr<GameObject> Engine::cloneTree(const GameObject& src, CloneContext& ctx) {
    auto copy = std::make_unique<GameObject>(src.name_);
    ctx.map(src, *copy);
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    copy->transform_.localPosition_ = src.transform_.localPosition_;
    copy->transform_.localRotation_ = src.transform_.localRotation_;
    copy->transform_.localScale_ = src.transform_.localScale_;
    for (const auto& c : src.components_) {
        std::unique_ptr<Component> cc = c->cloneComponent();
        ctx.map(*c, *cc);
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : src.children_) {
        std::unique_ptr<GameObject> cc = cloneTree(*child, ctx);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

// With a parent the copy keeps its local pose; without one it takes the original's world pose. An
// original at local (0, 0, 2) under an unturned, unscaled parent at (1, 2, 3) gives a root copy at
// (1, 2, 5). A position or rotation passed in is in world space and replaces either.
GameObject& Engine::instantiateImpl(const GameObject& original, GameObject* parent,
                                    const Vec3* position, const Quat* rotation) {
    std::unique_ptr<GameObject> root;
    {
        CloneContext ctx;
        root = cloneTree(original, ctx);
        ctx.remap();  // before anything wakes: callbacks may copy references themselves
    }
    GameObject& g = *root;
    if (parent) {
        g.parent_ = parent;
        g.setSceneRecursive(parent->scene_, parent->isTemplate_);
        parent->children_.push_back(std::move(root));
        g.transform_.markDirty(true);  // the copies' cached poses are the originals'

    } else {
        active_->adopt(std::move(root));
        g.transform_.markDirty(true);
        g.transform_.setPosition(original.transform().position());
        g.transform_.setRotation(original.transform().rotation());
        g.transform_.setLocalScale(original.transform().lossyScale());
    }
    // Placed before it wakes, so that its first callbacks see the pose.
    if (position) g.transform_.setPosition(*position);
    if (rotation) g.transform_.setRotation(*rotation);
    // A copy placed under a template is itself a template and stays asleep.
    if (!g.isTemplate_) refreshActive(g);
    return g;
}

// A name matches at any depth, a path only from a root: "/Parent/Child" looks for Child below a
// root called Parent. The object found must be active, and where several roots share the name the
// search goes on to the next.
GameObject* Engine::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view top = nameOrPath.substr(0, slash);
        for (Scene* s : {active_.get(), persistent_.get()})
            for (auto& r : s->roots_)
                if (r->activeInHierarchy_ && r->name_ == top)
                    if (GameObject* g = r->findChild(nameOrPath.substr(slash + 1));
                        g && g->activeInHierarchy_)
                        return g;
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& g) {
        // The walk cannot be stopped, so the test on found keeps the first match.
        if (!found && g.activeInHierarchy_ && g.name_ == nameOrPath) found = &g;
    });
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& g) {
        if (!found && g.activeInHierarchy_ && g.tag_ == tag) found = &g;
    });
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& g) {
        if (g.activeInHierarchy_ && g.tag_ == tag) out.push_back(&g);
    });
    return out;
}

// Visits the active scene before the persistent one, which decides who is first in the searches
// above. During switchScene there is a moment without an active scene, hence the test.
void Engine::forEachObject(const std::function<void(GameObject&)>& visit) const {
    if (active_) active_->forEachObject(visit);
    persistent_->forEachObject(visit);
}

void Engine::layerChanged(GameObject& obj) {
    for (auto& s : systems_)
        s->layerChanged(obj);
}

// ---------------------------------------------------------------- tools

bool Engine::tap(std::string_view target) {
    for (auto& s : systems_)
        if (s->tap(target)) return true;
    // Without a UI module, "Class.Method" calls the method on the first live component.
    size_t dot = target.find('.');
    if (dot != std::string_view::npos) {
        // "Shop.buy" splits at the first dot into class "Shop" and method "buy".
        std::string_view cls = target.substr(0, dot), method = target.substr(dot + 1);
        Component* found = nullptr;
        forEachObject([&](GameObject& g) {
            if (found || !g.activeInHierarchy_) return;
            for (auto& c : g.components_)
                if (c->classInfo().isA(cls) && c->classInfo().findMethod(method)) {
                    found = c.get();
                    return;
                }
        });
        // Called after the walk, so the method is free to change the scene.
        if (found) return found->call(method);
    }
    log_.warning("tap: nothing named '{0}' to press", target);
    return false;
}

// The first system that reports success ends the search.
bool Engine::screenshot(std::string_view file) {
    for (auto& s : systems_)
        if (s->screenshot(file)) return true;
    log_.warning("screenshot '{0}' skipped: nothing renders in this run", file);
    return false;
}

}  // namespace engine
