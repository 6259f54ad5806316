/*
 * Keeps the object tree, its components and the delivery of messages by method name. An object is
 * owned by its parent's child list or, at the top, by its scene, so a move takes the owning
 * pointer out with detachSelf and hands it to the new list. Placing an object under a parent also
 * renews the cached tree top, scene and template flag for everything below it, which isChildOf and
 * engine() rely on. Changes of layer, active state and components are passed on to the engine when
 * there is one.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go first, so that their references to this object read as
    // gone while they are destroyed.
    children_.clear();
    components_.clear();
}

Engine* GameObject::engine() const {
    return scene_ ? &scene_->engine() : nullptr;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        if (Engine* e = engine()) e->log().warning("layer {0} refused for '{1}'", layer, name_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    if (Engine* e = engine()) e->layerChanged(*this);
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    if (Engine* e = engine(); e && !isTemplate_) e->refreshActive(*this);
}

GameObject* GameObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Takes one name per step and keeps the first child that matches, without going back: with two
// children named B, "B/C" looks only in the first. An empty path gives null, and a trailing slash
// is ignored.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject& GameObject::root() {
    GameObject* g = this;
    while (g->parent_)
        g = g->parent_;
    return *g;
}

size_t GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The index is the final position, clamped to the last. The object leaves the list before it goes
// back in: moving A to 2 in [A, B, C] leaves [B, C], then gives [B, C, A].
void GameObject::setSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    size_t from = siblingIndex();
    index = std::min(index, list.size() - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + std::ptrdiff_t(from));
    list.insert(list.begin() + std::ptrdiff_t(index), std::move(self));
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_)
        p = g->name_ + "/" + p;
    return p;
}

std::unique_ptr<GameObject> GameObject::detachSelf() {
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        auto self = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
        // The whole subtree gets its new top here; otherwise isChildOf would still count it in the
        // old tree. scene_ stays as it was, since setParent needs it to reach the top list.
        setRootRecursive(this);
        return self;
    }
    return scene_ ? scene_->release(*this) : nullptr;
}

void GameObject::setSceneRecursive(Scene* scene, bool isTemplate) {
    scene_ = scene;
    isTemplate_ = isTemplate;
    // Reads the parent's root_, so parent_ must be set beforehand and parents are done before
    // their children.
    root_ = parent_ ? parent_->root_ : this;
    for (auto& c : children_)
        c->setSceneRecursive(scene, isTemplate);
}

void GameObject::setRootRecursive(GameObject* root) {
    root_ = root;
    for (auto& c : children_)
        c->setRootRecursive(root);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // isChildOf counts the object itself, so this refuses both itself and its descendants as
    // parent, which would close a loop. Templates and other objects don't mix either.
    if (parent && (parent->isChildOf(*this) || parent->isTemplate_ != isTemplate_)) {
        if (Engine* e = engine())
            e->log().warning("'{0}' cannot be placed under '{1}'", name_, parent->name_);
        return;
    }
    // World values depend on the current parents, so they are read before the object is detached.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    const uint32_t version = transform_.version();
    std::unique_ptr<GameObject> self = detachSelf();
    if (!self) return;
    if (parent) {
        parent_ = parent;
        setSceneRecursive(parent->scene_, parent->isTemplate_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->adopt(std::move(self));
    }
    transform_.rebase(version);
    if (Engine* e = engine()) ++e->reparents_;
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3::one();
        // Local scale is world scale over the parent's: 6 under 2 gives 3. Under a zero scale the
        // world value is kept instead of dividing.
        auto d = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale(
            {d(scale.x, parentScale.x), d(scale.y, parentScale.y), d(scale.z, parentScale.z)});
    }
    if (Engine* e = engine(); e && !isTemplate_) e->refreshActive(*this);
}

void GameObject::detachChildren() {
    // setParent takes the child out of children_, which is what ends the loop.
    while (!children_.empty())
        children_.back()->setParent(nullptr, true);
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    contactHooksKnown_ = false;
    if (Engine* e = engine(); e && !isTemplate_) e->attached(ref);
    return ref;
}

uint32_t GameObject::contactHooks() const {
    if (!contactHooksKnown_) {
        contactHooks_ = 0;
        for (const auto& c : components_) {
            const ClassInfo& info = c->classInfo();
            // If classInfo describes another class than the object's real one, the component
            // derives from that class without a description of its own, so its hooks can't be told
            // and all are assumed.
            contactHooks_ |= info.type == &typeid(*c) ? info.contactHooks : kAllContactHooks;
        }
        contactHooksKnown_ = true;
    }
    return contactHooks_;
}

Component* GameObject::getComponent(std::string_view className) const {
    for (const auto& c : components_)
        if (c->classInfo().isA(className)) return c.get();
    return nullptr;
}

bool GameObject::deliver(std::string_view method, const Arg& arg) {
    bool any = false;
    // By index: a receiver may add components while the message goes round.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (const MethodInfo* m = c->classInfo().findMethod(method)) {
            any = true;
            if (Routine r = m->call(*c, arg)) c->startRoutine(std::move(r));
        }
    }
    return any;
}

bool GameObject::sendMessage(std::string_view method, const Arg& arg, Receiver receiver) {
    bool any = activeInHierarchy_ && deliver(method, arg);
    if (!any && receiver == Receiver::Required)
        if (Engine* e = engine())
            e->log().warning("message '{0}' to '{1}' has no receiver", method, name_);
    return any;
}

bool GameObject::sendMessageUpwards(std::string_view method, const Arg& arg, Receiver receiver) {
    bool any = false;
    Ref<GameObject> at = this;
    while (at) {
        if (at->activeInHierarchy_) any |= at->deliver(method, arg);
        // Inactive objects are passed over but the walk goes on. The parent is read after the
        // delivery, so a handler that moves the object changes the route.
        at = at->parent_;
    }
    if (!any && receiver == Receiver::Required)
        if (Engine* e = engine())
            e->log().warning("message '{0}' upwards from '{1}' has no receiver", method, name_);
    return any;
}

bool GameObject::broadcastMessage(std::string_view method, const Arg& arg, Receiver receiver) {
    // Targets are gathered before the first call, since handlers may change the tree; each is
    // checked again on its turn, in case it was destroyed or deactivated meanwhile.
    std::vector<Ref<GameObject>> targets;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy_) continue;
        targets.push_back(g);
        // Pushed last to first, so children B and C come off the stack as B, everything active
        // under B, then C.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    bool any = false;
    for (auto& t : targets)
        if (t && t->activeInHierarchy_) any |= t->deliver(method, arg);
    if (!any && receiver == Receiver::Required)
        if (Engine* e = engine())
            e->log().warning("broadcast '{0}' from '{1}' has no receiver", method, name_);
    return any;
}

}  // namespace engine
