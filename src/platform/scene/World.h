#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace platform {

class SceneAsset;
class TemplateAsset;

// An engine facility that lives beside the scene (physics, tweens, animation, audio, UI).
// Systems are created on first use through World::GetSystem<T>() and keep running across
// scene loads.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void FixedStep(float dt) {}
    // After the components' updates, before routines resume.
    virtual void Update(float dt) {}
    // After the components' late updates.
    virtual void LateUpdate(float dt) {}
    // Just before an object (or, with `component`, one component) is freed; called for every
    // object of a destroyed tree.
    virtual void OnDestroying(Object* object, Component* component) {}
    // Once the old scene's objects are gone, before the new scene's are built.
    virtual void OnSceneUnloaded() {}
};

// The progress of an asynchronous scene load. Its frames read and parse the scene, read its
// templates and build its objects aside (not yet in the world), so the frame that swaps the
// scenes only unloads the old one and hooks the new one up. The progress stops at 0.9 while
// activation is held back; the new scene replaces the old one at the end of the frame after
// activation is allowed and the data is ready.
class SceneBuild;

class SceneLoadOperation {
public:
    float progress = 0.f;
    bool allowSceneActivation = true;
    bool isDone = false;
    int buildIndex = -1;
    std::string error;  // set when the scene could not be loaded

private:
    friend class World;
    std::shared_ptr<SceneAsset> asset;
    std::shared_ptr<SceneBuild> build;  // the build under way
    std::vector<Object*> built;         // the scene's objects, built aside, waiting to be hooked up
    bool builtAhead = false;
    int step = 0;
    size_t expectedPoints = 0;  // the build's work, about (SceneBuild::Advance)
};

// The running game: every scene object, the frame loop, deferred destruction, routines,
// systems and scene loading. One world is current at a time (World::Current()).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return s_current; }

    // --- Objects
    // Creates an active object at the scene root (or under parent); its hooks run as
    // components are added.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    const std::vector<Object*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Path "A/B/C" from the scene root (a leading '/' is allowed).
    Object* Find(std::string_view path) const;
    // First active object with the name, anywhere.
    Object* FindByName(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Object* r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(includeInactive, out);
        return out;
    }
    // The same into `out` (emptied first), reusing its memory.
    template <class T>
    void FindObjectsOfType(bool includeInactive, std::vector<T*>& out) const {
        out.clear();
        for (Object* r : roots_) r->AppendComponentsInChildren(includeInactive, out);
    }
    void DestroyObject(Object* object, float delay = 0.f);
    void DestroyComponent(Component* component, float delay = 0.f);
    // Keeps a top-level object (and its children) when a new scene activates.
    void KeepAcrossScenes(Object* object);

    // --- Templates
    // Builds a template instance; creation and enable hooks run inside the call.
    Object* Instantiate(const TemplateAsset& tmpl, Object* parent = nullptr);
    Object* Instantiate(const TemplateAsset& tmpl, const vec3& position, const quat& rotation,
                        Object* parent = nullptr);
    Object* Instantiate(std::string_view templateName, const vec3& position, const quat& rotation,
                        Object* parent = nullptr);

    // --- Frame loop
    // One frame of `unscaledDt` seconds: pending starts, physics steps, updates, routines,
    // late updates, end of frame (destruction, scene activation).
    void Step(float unscaledDt);
    // Called at the very end of every frame (preferences save, trace flush).
    Notification<> OnEndOfFrame;
    // Raised once when the program ends (window closed, run over, quit asked for), before the
    // preferences are saved for the last time. The runner raises it.
    Notification<> OnApplicationQuit;
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    int ExitCode() const { return exitCode_; }

    // --- Scenes
    // Loads the build list (assets/scenes/build.json). Returns false with a message.
    bool LoadBuildList(std::string* error);
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int SceneCountInBuild() const { return static_cast<int>(buildList_.size()); }
    // Replaces the current scene now. False (and the old scene stays) when the file is bad.
    bool LoadScene(int buildIndex, std::string* error = nullptr);
    bool LoadSceneFile(const std::string& path, std::string* error = nullptr);
    // Starts an asynchronous load; see SceneLoadOperation.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Reads the scene and every template it uses into the asset caches, so that a later load
    // of it has only the build left: for a moment when a long frame is not seen (a loading
    // screen's creation, before the first frame). False (nothing else happens) when the index
    // or the file is bad: its load will report that.
    bool PreloadScene(int buildIndex);
    int ActiveSceneIndex() const { return activeSceneIndex_; }
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    // Raised after a scene has been activated (build index, -1 for a scene file).
    Notification<int> OnSceneLoaded;
    // The last content error of a failed asynchronous load (the runner stops on it).
    const std::string& LoadError() const { return loadError_; }

    // --- Systems
    template <class T>
    T* GetSystem() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return static_cast<T*>(it->second);
        auto sys = std::make_unique<T>();
        T* raw = sys.get();
        AddSystem(std::type_index(typeid(T)), std::move(sys));
        return raw;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- Routines (components call these through their own StartRoutine)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t RoutineCount() const { return routines_.size(); }
    // The owner of the routine being run right now (for child routines).
    Component* RunningRoutineOwner() const;

    // --- Used by objects, components and the scene loader
    void AddRoot(Object* o);
    void RemoveRoot(Object* o);
    // Builds an object that is not hooked up yet (scene and template building).
    Object* CreateDetached(std::string name, Object* parent);
    // Hooks up freshly built objects: all creation hooks, then all enable hooks.
    void ActivateBuilt(const std::vector<Object*>& roots);
    void OnComponentAttached(Component* c);
    void SetComponentEnabled(Component* c, bool enabled);
    void OnActiveChanged(Object* o, bool nowActive);
    void RemoveFromLists(Component* c);
    void DropFromHookList(Component* c, int hook);
    // Frees a built object tree that never entered the world (no hooks run).
    void DiscardBuilt(Object* root);

private:
    struct RoutineEntry {
        RoutineHandle id;
        Routine::Handle frame;
        Handle owner;
        bool dead = false;
        bool running = false;
    };
    struct PendingDestroy {
        Handle object;
        Handle component;
        double dueAt;
    };
    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys);
    // Calls f on every system. A system first asked for meanwhile joins the list afterwards
    // (the list must not move while it is walked).
    template <class F>
    void ForEachSystem(F&& f) {
        ++systemPass_;
        for (auto& s : systems_) f(*s);
        if (--systemPass_ == 0 && !pendingSystems_.empty()) MergePendingSystems();
    }
    void InsertSystem(std::unique_ptr<WorldSystem> sys);
    void MergePendingSystems();
    void RunPendingStarts();
    void AddToHookLists(Component* c);
    template <int Hook>
    void RunHookList();
    void RunRoutines();
    bool ResumeEntry(size_t index);
    void EndEntry(size_t index);
    void EndFrame();
    // With `freeLater`, the tree is gone for everyone but its memory is freed by
    // FreeReleased in later frames.
    void DestroyNow(Object* o, bool freeLater = false);
    void DestroyComponentNow(Component* c);
    void FreeObject(Object* o, bool later = false);
    void FreeReleased(size_t count);
    bool ActivateScene(const std::shared_ptr<SceneAsset>& asset, int buildIndex, std::string* error,
                       std::vector<Object*>* builtAhead = nullptr);
    // Frees what a load built aside and never hooked up.
    void DiscardLoad(SceneLoadOperation& op);
    void UnloadCurrentScene();
    void DeferActivation(const std::shared_ptr<SceneAsset>& asset, int buildIndex);
    void AdvanceLoad();
    void ReplacePendingLoad(std::shared_ptr<SceneLoadOperation> op);
    void CompactRoutines();
    std::string ScenePath(int buildIndex) const;
    void CollectHooks(Object* o, std::vector<Component*>& awake, std::vector<Component*>& enable);
    void RunAwakeEnable(std::vector<Component*>& awake, std::vector<Component*>& enable);

    static inline World* s_current = nullptr;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> hookLists_[3];
    bool hookListsDirty_[3] = {false, false, false};
    std::vector<Component*> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<Object>> released_;  // destroyed, waiting to be freed
    size_t releasedFreed_ = 0;

    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;
    int runningRoutine_ = -1;
    bool inRoutinePass_ = false;
    bool routinesDirty_ = false;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::unique_ptr<WorldSystem>> pendingSystems_;
    int systemPass_ = 0;
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;

    std::vector<std::string> buildList_;
    int activeSceneIndex_ = -1;
    std::string activeSceneName_;
    std::shared_ptr<SceneLoadOperation> pendingLoad_;
    std::string loadError_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace platform
