/*
 * Keeps a scene's object trees, and a registry of scene builders by name. Root objects and
 * templates sit in two separate lists that own them, while children are owned by their parents.
 * Objects placed in a tree here get their scene and template flag through setSceneRecursive.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    roots_.clear();
    templates_.clear();
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *obj;
    if (parent) {
        ref.parent_ = parent;
        // A child takes over its parent's template flag, so an object created under a template
        // counts as one too.
        ref.setSceneRecursive(parent->scene_, parent->isTemplate_);
        parent->children_.push_back(std::move(obj));
        ref.transform_.markDirty();
    } else {
        adopt(std::move(obj));
    }
    return ref;
}

GameObject& Scene::createTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *obj;
    ref.setSceneRecursive(this, true);
    templates_.push_back(std::move(obj));
    return ref;
}

void Scene::adopt(std::unique_ptr<GameObject> obj, size_t index) {
    obj->parent_ = nullptr;
    obj->setSceneRecursive(this, false);
    // An index past the end appends: 9 with three roots becomes 3.
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + std::ptrdiff_t(index), std::move(obj));
}

// Looks among the roots alone; a child or a template gives null and stays where it is.
std::unique_ptr<GameObject> Scene::release(GameObject& obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& visit) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        visit(*g);
        // Pushed last to first so that children are visited in order. They are read after the
        // visit, so children it adds are visited too; it must not destroy objects still on the
        // stack.
        for (size_t i = g->childCount(); i-- > 0;)
            stack.push_back(g->child(i));
    }
}

void SceneRegistry::add(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

const SceneBuilder* SceneRegistry::find(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : builders_)
        out.push_back(name);
    return out;
}

}  // namespace engine
