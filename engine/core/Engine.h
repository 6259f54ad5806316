// The engine: owns the scenes, the clocks, the services and the modules, and runs the frame
// loop in a fixed, documented order (docs/ARCHITECTURE.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/math/Random.h"

namespace engine {

/// Progress of an asynchronous scene load.
struct SceneLoad {
    std::string scene;
    float progress = 0;  ///< 0.9 while waiting to activate, 1 once the scene is live
    bool isDone = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    Time& time() { return time_; }
    Log& log() { return log_; }
    Prefs& prefs() { return prefs_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    Device& device() { return device_; }
    SceneRegistry& scenes() { return registry_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    RoutineRunner& routines() { return routines_; }
    Scheduler& scheduler() { return scheduler_; }

    // Modules, one per type.
    template <class S, class... Args>
    S& addSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systemIndex_[std::type_index(typeid(S))] = s.get();
        // A replaced type may have been found through another object naming it.
        std::erase_if(systemByInfo_, [](const auto& e) { return *e.first == typeid(S); });
        systemByInfo_[&typeid(S)] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* system() const {
        // The program's one type_info object for S finds it by address, without hashing the
        // type's name; another object naming the same type finds it by name.
        if (auto at = systemByInfo_.find(&typeid(S)); at != systemByInfo_.end())
            return static_cast<S*>(at->second);
        auto it = systemIndex_.find(std::type_index(typeid(S)));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    /// Runs one frame of `realDelta` seconds of wall-clock time.
    void frame(float realDelta);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// The app goes to the background (true) or returns (false): components hear it, and the
    /// preference store is saved on the way out.
    void setPaused(bool paused);
    /// Orderly end: components hear the quit, scenes are torn down, preferences saved.
    void shutdown();

    // Scenes. Loads take effect at the end of the frame; unknown names are refused.
    bool loadScene(std::string_view name);
    std::shared_ptr<const SceneLoad> loadSceneAsync(std::string_view name);
    bool reloadScene();
    /// Builds and wakes a scene right now; for start-up and tests, not from components.
    bool loadSceneNow(std::string_view name);
    Scene* activeScene() const { return active_.get(); }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    /// Keeps a top-level object (and its children) across scene loads.
    void keepAcrossLoads(GameObject& obj);
    Scene& persistentScene() { return *persistent_; }

    // Objects.
    /// An empty object in the active scene (or under `parent`); it wakes at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Copies `original` (a template or a live object) with its children and components;
    /// references inside the copied tree point at the copies. The clone wakes at once when
    /// active and starts before its first frame. With no parent it goes to the top of the
    /// active scene.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    /// Destroys a game object or component at the end of the frame, or `delay` seconds of
    /// game time later.
    void destroy(Object& obj, float delay = 0);

    /// The first active object with this name, or the object at this '/'-joined path.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Appends what findObjectsOfType<T>() finds, in no set order, from the index by class
    /// that the engine keeps as objects and components come and go: no walk over every object.
    template <class T>
    void listedOfType(std::vector<T*>& out) const {
        index_.collect(out);
    }
    /// Every object of the active and persistent scenes, parents first.
    void forEachObject(const std::function<void(GameObject&)>& visit) const;
    /// Counts the objects given a new parent: what a module found by walking up from an
    /// object still holds while this is unchanged.
    uint64_t reparentCount() const { return reparents_; }

    /// A routine that belongs to no component: it lives until it ends, across scene loads.
    RoutineHandle startEngineRoutine(Routine r) { return routines_.start(std::move(r), nullptr); }

    // Script and tool entry points.
    /// Presses a UI element by object name or bound "Class.Method".
    bool tap(std::string_view target);
    bool screenshot(std::string_view file);

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    // Lifecycle plumbing, called by GameObject and Component.
    void refreshActive(GameObject& root);
    /// Whether `g` is active in the hierarchy by its own flag, its parent and its scene.
    static bool activeNow(const GameObject& g);
    void refreshComponent(Component& c);
    void attached(Component& c);
    void hookAdd(Component& c);
    void hookRemove(Component& c);
    void runStarts();
    void runHook(int list);
    void compactHooks();
    void destroyNow(GameObject& obj);
    void destroyNow(Component& c);
    void teardown(Component& c);
    void endOfFrameWork();
    /// Every enabled component on an active object, for app-wide notices.
    std::vector<Ref<Component>> liveComponents() const;
    void switchScene(const std::string& name);
    /// The save at scene loads, pauses and exit: a store the game never opened (a run refused
    /// before it starts, a test engine) has no file and nothing to report.
    void savePrefs();
    void layerChanged(GameObject& obj);
    static std::unique_ptr<GameObject> cloneTree(const GameObject& src, CloneContext& ctx);
    GameObject& instantiateImpl(const GameObject& original, GameObject* parent,
                                const Vec3* position, const Quat* rotation);

    Log log_;
    Time time_{log_};
    Random random_;
    Prefs prefs_{log_};
    Input input_{log_};
    Resources resources_{log_};
    Device device_{log_};
    SceneRegistry registry_;
    MainThreadQueue mainThread_;
    RoutineRunner routines_{time_, log_};
    Scheduler scheduler_{time_, log_};

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    std::unordered_map<const std::type_info*, System*> systemByInfo_;  ///< the same, by address

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;

    std::vector<Component*> hooks_[kHookListCount];
    ComponentIndex index_;  ///< the components on active objects, by class
    bool hookHoles_ = false;
    uint64_t reparents_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        double due;
        Ref<Object> target;
    };
    std::vector<DelayedDestroy> delayedDestroy_;

    struct PendingLoad {
        std::string scene;
        std::shared_ptr<SceneLoad> progress;  ///< null for an immediate load
        int framesWaited = 0;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachObject([&](GameObject& g) {
        if (found || (!includeInactive && !g.activeInHierarchy())) return;
        for (const auto& c : g.components())
            if (auto* t = componentAs<T>(c.get()); t) {
                found = t;
                return;
            }
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachObject([&](GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (const auto& c : g.components())
            if (auto* t = componentAs<T>(c.get()); t) out.push_back(t);
    });
    return out;
}

}  // namespace engine
