// A node of a scene: name, tag, layer, active flag, transform, ordered children it owns, and
// the components attached to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

/// Whether a message by name must find a receiver (a missing one writes a log line).
enum class Receiver { Optional, Required };

class GameObject final : public Object {
public:
    static constexpr int kLayerCount = 32;  ///< layers 0..31
    static constexpr std::string_view kUntagged = "Untagged";

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// Layers outside 0..31 are refused with a log line; physics refilters on a change.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, every parent active, and in a running scene (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const;  ///< null past the end
    /// A direct child by name, or a path of names joined by '/'; null when absent.
    GameObject* findChild(std::string_view pathOrName) const;
    GameObject& root();
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    /// Moves this object under `parent` (null: to the top of its scene). With
    /// `keepWorldPose` the world position, rotation and scale stay as they were.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    /// Moves every child to the top of the scene, keeping their world poses.
    void detachChildren();
    /// Whether `ancestor` is this object or one above it.
    bool isChildOf(const GameObject& ancestor) const {
        if (root_ != ancestor.root_) return false;  // in another tree
        if (!ancestor.parent_) return true;         // the top of this one
        for (const GameObject* g = this; g; g = g->parent_)
            if (g == &ancestor) return true;
        return false;
    }
    /// The slash-joined names from the root down to this object.
    std::string path() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
    template <class T>
    T* getComponent() const;
    /// The `nth` component of type T on this object (0 is the first); null when fewer.
    template <class T>
    T* getComponent(size_t nth) const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// Searches this object, then its children depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its parents.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    /// The first component whose class (or a base) has this name; null when none.
    Component* getComponent(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The ContactHook bits its components take, together; a class that derives from a
    /// component without Behaviour of its own counts as taking them all.
    uint32_t contactHooks() const;

    // Messages by method name (see docs/ARCHITECTURE.md). Inactive objects receive none.
    /// To every component of this object that has the method; true when one did.
    bool sendMessage(std::string_view method, const Arg& arg = {},
                     Receiver receiver = Receiver::Required);
    /// To this object, then each parent in turn.
    bool sendMessageUpwards(std::string_view method, const Arg& arg = {},
                            Receiver receiver = Receiver::Required);
    /// To this object and every active descendant.
    bool broadcastMessage(std::string_view method, const Arg& arg = {},
                          Receiver receiver = Receiver::Required);

    Scene* scene() const { return scene_; }
    /// The engine of the scene this object is in; null for objects outside any (templates
    /// kept by content outside a scene).
    Engine* engine() const;
    bool isTemplate() const { return isTemplate_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    Component& attach(std::unique_ptr<Component> c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const;
    bool deliver(std::string_view method, const Arg& arg);
    /// Takes the owning pointer of this object out of its parent or scene.
    std::unique_ptr<GameObject> detachSelf();
    /// Also renews the top of the tree for this object and everything under it.
    void setSceneRecursive(Scene* scene, bool isTemplate);
    void setRootRecursive(GameObject* root);

    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    /// The top of this object's tree (itself when it has no parent): set wherever an object
    /// is placed under another (setSceneRecursive) or taken from it (detachSelf). Copies are
    /// built bottom up and placed whole, which sets it for all of them.
    GameObject* root_ = this;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable uint32_t contactHooks_ = 0;
    mutable bool contactHooksKnown_ = false;  ///< cleared when components come or go
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponent(size_t nth) const {
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get()))
            if (nth-- == 0) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    for (const auto& ch : children_)
        ch->collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (includeInactive || g->activeInHierarchy_)
            if (T* t = g->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace engine
