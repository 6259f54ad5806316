// A scene: the top-level objects it owns, the templates content keeps for cloning, and its
// name. Content builds scenes in code through a builder registered under the scene's name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    /// True once the scene has woken; objects of a scene still being built do not wake.
    bool isLive() const { return live_; }

    /// An empty object at the top of the scene, or under `parent`.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    /// A template: kept by the scene for cloning, never active, never found by name.
    GameObject& createTemplate(std::string name);

    size_t rootCount() const { return roots_.size(); }
    GameObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    /// Visits every object of the scene, parents before children, in hierarchy order.
    void forEachObject(const std::function<void(GameObject&)>& visit) const;

private:
    friend class Engine;
    friend class GameObject;
    void adopt(std::unique_ptr<GameObject> obj, size_t index = SIZE_MAX);
    std::unique_ptr<GameObject> release(GameObject& obj);

    Engine& engine_;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
};

/// Builds a scene's objects and components; designer values are set right here.
using SceneBuilder = std::function<void(Scene&)>;

/// The scenes content offers, by name, and the first one the app opens.
class SceneRegistry {
public:
    void add(std::string name, SceneBuilder builder);
    const SceneBuilder* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    void setFirstScene(std::string name) { first_ = std::move(name); }
    const std::string& firstScene() const { return first_; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string first_;
};

}  // namespace engine
