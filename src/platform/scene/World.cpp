#include "platform/scene/World.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Time.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Prefs.h"

namespace platform {

namespace {
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 20;
// A load builds the new scene aside over its first three frames: the first reads and parses
// the files and does a seventh of the build, the second takes it to four sevenths, the third
// finishes it. Shares of the work, not a clock: a load takes the same frames on every machine
// (and as many as it always did), so a run with a seed plays the same everywhere. A frame
// does at most kMaxLoadPointsPerFrame (about 3 ms of a desktop core): a bigger scene takes
// more frames rather than a longer one.
constexpr size_t kMaxLoadPointsPerFrame = 24000;
// Old objects freed a frame after a swap.
constexpr size_t kFreedObjectsPerFrame = 1500;
}  // namespace

World::World() : previous_(s_current) {
    s_current = this;
    Time::Reset();
}

World::~World() {
    // Tear down with hooks, as a scene unload would, then the systems.
    inFrame_ = true;
    if (pendingLoad_) DiscardLoad(*pendingLoad_);
    FreeReleased(released_.size());
    std::vector<Object*> roots = roots_;
    for (Object* r : roots) DestroyNow(r);
    for (auto& e : routines_)
        if (e.frame) e.frame.destroy();
    routines_.clear();
    objects_.clear();
    systemIndex_.clear();
    pendingSystems_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (s_current == this) s_current = previous_;
}

// ---------------------------------------------------------------- objects

Object* World::CreateDetached(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(this, std::move(name));
    Object* o = obj.get();
    o->worldIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        o->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o->transform_);
        o->transform_.MarkDirty();
    }
    return o;
}

Object* World::CreateObject(std::string name, Object* parent) {
    Object* o = CreateDetached(std::move(name), parent);
    ActivateBuilt({o});
    return o;
}

void World::AddRoot(Object* o) {
    if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void World::RemoveRoot(Object* o) {
    std::erase(roots_, o);
}

Object* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->GetObject();
    }
    return nullptr;
}

namespace {
template <class F>
bool Walk(Object* o, F&& f) {
    if (f(o)) return true;
    for (Transform* c : o->transform().Children())
        if (Walk(c->GetObject(), f)) return true;
    return false;
}
}  // namespace

Object* World::FindByName(std::string_view name) const {
    Object* found = nullptr;
    for (Object* r : roots_) {
        if (Walk(r, [&](Object* o) {
                if (o->ActiveInHierarchy() && o->Name() == name) found = o;
                return found != nullptr;
            }))
            break;
    }
    return found;
}

Object* World::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    for (Object* r : roots_) {
        if (Walk(r, [&](Object* o) {
                if (o->ActiveInHierarchy() && o->CompareTag(tag)) found = o;
                return found != nullptr;
            }))
            break;
    }
    return found;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots_)
        Walk(r, [&](Object* o) {
            if (o->ActiveInHierarchy() && o->CompareTag(tag)) out.push_back(o);
            return false;
        });
    return out;
}

void World::KeepAcrossScenes(Object* o) {
    if (!o) return;
    if (o->transform().Parent()) {
        Log::Warning("Only top-level objects can be kept across scene loads: " + o->Path());
        return;
    }
    o->keepAcrossScenes_ = true;
}

// ---------------------------------------------------------------- hooks

void World::CollectHooks(Object* o, std::vector<Component*>& awake,
                         std::vector<Component*>& enable) {
    if (!o->activeInHierarchy_) return;
    for (auto& c : o->components_) {
        if (c->destroying_) continue;
        if (!c->awoken_) awake.push_back(c.get());
        if (c->enabled_ && !c->enableHooked_) enable.push_back(c.get());
    }
    for (Transform* ch : o->transform_.children_) CollectHooks(ch->owner_, awake, enable);
}

void World::RunAwakeEnable(std::vector<Component*>& awake, std::vector<Component*>& enable) {
    // Creation hooks of everything first, then the enable hooks. A hook may deactivate or
    // destroy what comes after it; those are skipped.
    for (Component* c : awake) {
        if (c->awoken_ || c->destroying_ || !c->object_->activeInHierarchy_) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (Component* c : enable) {
        if (c->enableHooked_ || c->destroying_ || !c->enabled_ || !c->object_->activeInHierarchy_)
            continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!c->enabled_ || !c->object_->activeInHierarchy_) continue;
        }
        c->enableHooked_ = true;
        // The frame lists hold started components only; a new one joins them after Start.
        if (c->started_) AddToHookLists(c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.push_back(c);
        }
        c->OnEnable();
    }
}

void World::ActivateBuilt(const std::vector<Object*>& roots) {
    // Settle the hierarchy flags top-down, then run the hooks.
    std::vector<Object*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->inWorld_ = true;
        const Transform* p = o->transform_.parent_;
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->owner_->activeInHierarchy_);
        if (!p) AddRoot(o);
        for (Transform* c : o->transform_.children_) stack.push_back(c->owner_);
    }
    std::vector<Component*> awake, enable;
    for (Object* r : roots) CollectHooks(r, awake, enable);
    RunAwakeEnable(awake, enable);
}

void World::OnComponentAttached(Component* c) {
    if (!c->object_->activeInHierarchy_) return;
    std::vector<Component*> awake{c}, enable;
    if (c->enabled_) enable.push_back(c);
    RunAwakeEnable(awake, enable);
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    c->enabled_ = enabled;
    if (!c->object_->activeInHierarchy_) return;
    if (enabled) {
        std::vector<Component*> awake, enable{c};
        RunAwakeEnable(awake, enable);
    } else if (c->enableHooked_) {
        c->enableHooked_ = false;
        RemoveFromLists(c);
        c->OnDisable();
    }
}

void World::AddToHookLists(Component* c) {
    for (int h = 0; h < 3; ++h) {
        if ((c->hookMask_ & (1 << h)) && c->slot_[h] < 0) {
            c->slot_[h] = static_cast<int32_t>(hookLists_[h].size());
            hookLists_[h].push_back(c);
        }
    }
}

void World::DropFromHookList(Component* c, int hook) {
    if (c->slot_[hook] < 0) return;
    hookLists_[hook][static_cast<size_t>(c->slot_[hook])] = nullptr;
    c->slot_[hook] = -1;
    hookListsDirty_[hook] = true;
}

void World::RemoveFromLists(Component* c) {
    for (int h = 0; h < 3; ++h) {
        if (c->slot_[h] >= 0) {
            hookLists_[h][static_cast<size_t>(c->slot_[h])] = nullptr;
            c->slot_[h] = -1;
            hookListsDirty_[h] = true;
        }
    }
}

void World::OnActiveChanged(Object* o, bool nowActive) {
    if (nowActive) {
        std::vector<Object*> stack{o};
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            const Transform* p = x->transform_.parent_;
            bool a = x->activeSelf_ && (!p || p->owner_->activeInHierarchy_);
            if (!a) continue;
            x->activeInHierarchy_ = true;
            for (Transform* c : x->transform_.children_) stack.push_back(c->owner_);
        }
        std::vector<Component*> awake, enable;
        CollectHooks(o, awake, enable);
        RunAwakeEnable(awake, enable);
        return;
    }
    // Deactivation: flags first (so OnDisable sees the object inactive), then hooks, and the
    // routines of everything below stop.
    std::vector<Object*> affected;
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        if (!x->activeInHierarchy_) continue;
        x->activeInHierarchy_ = false;
        affected.push_back(x);
        for (Transform* c : x->transform_.children_) stack.push_back(c->owner_);
    }
    for (Object* x : affected) {
        for (auto& c : x->components_) {
            StopRoutinesOf(c.get());
            if (c->enableHooked_) {
                c->enableHooked_ = false;
                RemoveFromLists(c.get());
                c->OnDisable();
            }
        }
    }
}

// ---------------------------------------------------------------- destruction

void World::DestroyObject(Object* o, float delay) {
    if (!o) return;
    pendingDestroy_.push_back({o->GetHandle(), {}, delay > 0 ? Time::GameTime() + delay : -1.0});
}

void World::DestroyComponent(Component* c, float delay) {
    if (!c) return;
    pendingDestroy_.push_back({{}, c->GetHandle(), delay > 0 ? Time::GameTime() + delay : -1.0});
}

void World::DestroyNow(Object* o, bool freeLater) {
    if (o->destroying_) return;
    // Disable hooks of everything below, then its destroy hooks. A hook may add objects or
    // components below the dying object; each round picks those up and sends them the same
    // way, so nothing is left behind pointing at freed parents.
    std::vector<Object*> all;
    std::vector<Component*> comps;
    auto collect = [&] {
        Walk(o, [&](Object* x) {
            if (!x->destroying_) {
                x->destroying_ = true;
                all.push_back(x);
            }
            for (auto& c : x->components_) {
                if (c->destroying_) continue;
                c->destroying_ = true;
                comps.push_back(c.get());
            }
            return false;
        });
    };
    size_t hookedObjects = 0, hookedComps = 0;
    bool settled = false;
    for (int round = 0; round < 16; ++round) {
        collect();
        if (round > 0 && all.size() == hookedObjects && comps.size() == hookedComps) {
            settled = true;  // the last walk found nothing new and no hook ran since
            break;
        }
        const size_t from = hookedComps;
        hookedObjects = all.size();
        hookedComps = comps.size();
        for (size_t i = from; i < hookedComps; ++i) {
            Component* c = comps[i];
            StopRoutinesOf(c);
            if (c->enableHooked_) {
                c->enableHooked_ = false;
                RemoveFromLists(c);
                c->OnDisable();
            }
        }
        for (size_t i = from; i < hookedComps; ++i)
            if (comps[i]->awoken_) comps[i]->OnDestroy();
    }
    if (!settled) collect();  // whatever the last round of hooks still made goes without hooks
    for (Object* x : all) ForEachSystem([&](WorldSystem& s) { s.OnDestroying(x, nullptr); });
    // Routines started by the destroy hooks die with their owners too.
    for (Component* c : comps) StopRoutinesOf(c);
    if (o->transform_.parent_)
        o->transform_.Unlink();
    else
        RemoveRoot(o);
    for (auto it = all.rbegin(); it != all.rend(); ++it) FreeObject(*it, freeLater);
}

void World::FreeObject(Object* o, bool later) {
    for (auto& c : o->components_) {
        RemoveFromLists(c.get());
        std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(),
                     static_cast<Component*>(nullptr));
    }
    const size_t idx = o->worldIndex_;
    if (idx >= objects_.size() || objects_[idx].get() != o) return;  // freed already
    if (idx != objects_.size() - 1) {
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->worldIndex_ = idx;
    }
    if (later) {
        // Gone for everyone now (its handles read null); only the memory waits.
        for (auto& c : o->components_) HandleTable::Release(c->handle_);
        HandleTable::Release(o->handle_);
        released_.push_back(std::move(objects_.back()));
    }
    objects_.pop_back();
}

void World::FreeReleased(size_t count) {
    // Children went in before their parents: freed in the same order.
    const size_t n = std::min(count, released_.size() - releasedFreed_);
    for (size_t i = 0; i < n; ++i) released_[releasedFreed_ + i].reset();
    releasedFreed_ += n;
    if (releasedFreed_ == released_.size()) {
        released_.clear();
        releasedFreed_ = 0;
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    c->destroying_ = true;
    StopRoutinesOf(c);
    if (c->enableHooked_) {
        c->enableHooked_ = false;
        RemoveFromLists(c);
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    StopRoutinesOf(c);
    Object* o = c->object_;
    ForEachSystem([&](WorldSystem& s) { s.OnDestroying(o, c); });
    RemoveFromLists(c);
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h || !owner) {
        if (h) h.destroy();
        return {};
    }
    if (!owner->object_ || !owner->object_->activeInHierarchy_ || owner->destroying_) {
        // Like the engines we know: a routine cannot start on an inactive object.
        h.destroy();
        Log::Warning("Routine not started: its object is inactive (" +
                     (owner->object_ ? owner->object_->Path() : std::string("?")) + ")");
        return {};
    }
    RoutineHandle id{nextRoutineId_++};
    routines_.push_back({id, h, owner->GetHandle(), false, false});
    ++owner->routineEntries_;
    ResumeEntry(routines_.size() - 1);
    return id;
}

inline bool World::ResumeEntry(size_t index) {
    RoutineEntry* e = &routines_[index];
    const Routine::Handle frame = e->frame;
    const int prev = runningRoutine_;
    runningRoutine_ = static_cast<int>(index);
    e->running = true;
    frame.resume();
    runningRoutine_ = prev;
    e = &routines_[index];  // the list may have grown meanwhile
    e->running = false;
    if (!frame.done() && !e->dead) return true;
    EndEntry(index);
    return false;
}

void World::EndEntry(size_t index) {
    RoutineEntry& e = routines_[index];
    e.dead = true;
    e.frame.destroy();
    e.frame = {};
    routinesDirty_ = true;
    if (runningRoutine_ < 0 && !inRoutinePass_) CompactRoutines();
}

void World::CompactRoutines() {
    std::erase_if(routines_, [](const RoutineEntry& e) {
        if (!e.dead || e.running) return false;
        if (void* owner = HandleTable::Get(e.owner))
            --static_cast<Component*>(owner)->routineEntries_;
        return true;
    });
    routinesDirty_ = false;
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : routines_) {
        if (e.id == handle && !e.dead) {
            e.dead = true;
            routinesDirty_ = true;
            if (!e.running && e.frame) {
                e.frame.destroy();
                e.frame = {};
            }
            break;
        }
    }
}

void World::StopRoutinesOf(const Component* owner) {
    // Most components never start a routine: those leave the list alone (it holds the
    // routines of every enemy, and each component that goes would look through it).
    if (!owner || owner->routineEntries_ == 0) return;
    Handle h = owner->GetHandle();
    for (auto& e : routines_) {
        if (e.owner == h && !e.dead) {
            e.dead = true;
            routinesDirty_ = true;
            if (!e.running && e.frame) {
                e.frame.destroy();
                e.frame = {};
            }
        }
    }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& e : routines_)
        if (e.id == handle) return !e.dead;
    return false;
}

Component* World::RunningRoutineOwner() const {
    if (runningRoutine_ < 0) return nullptr;
    return static_cast<Component*>(
        HandleTable::Get(routines_[static_cast<size_t>(runningRoutine_)].owner));
}

namespace {
// Whether a wait other than for a child routine is over.
inline bool WaitOver(const RoutineWait& w, int64_t frame, double gameNow, double realNow) {
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::GameTime:
            return frame > w.startFrame && gameNow >= w.resumeAt;
        case RoutineWait::Kind::RealTime:
            return frame > w.startFrame && realNow >= w.resumeAt;
        case RoutineWait::Kind::Frame:
            return frame > w.startFrame;
        case RoutineWait::Kind::Until:
            return frame > w.startFrame && w.until && w.until(w.state);
        case RoutineWait::Kind::Child:
            return false;
    }
    return true;
}
}  // namespace

void World::RunRoutines() {
    inRoutinePass_ = true;
    // The clocks stand still during the pass.
    const int64_t frame = Time::FrameCount();
    const double gameNow = Time::GameTime() + kTimeEpsilon;
    const double realNow = Time::RealTime() + kTimeEpsilon;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.frame) continue;  // ended (a stopped routine keeps its frame only while it runs)
        // A routine is stopped when its owner goes or its object is deactivated; an owner
        // that is gone all the same (freed without its hooks) ends it here.
        if (!HandleTable::IsAliveIssued(e.owner)) {
            e.dead = true;
            e.frame.destroy();
            e.frame = {};
            routinesDirty_ = true;
            continue;
        }
        const RoutineWait& w = e.frame.promise().wait;
        bool over;
        if (w.kind == RoutineWait::Kind::GameTime)  // the common wait first
            over = frame > w.startFrame && gameNow >= w.resumeAt;
        else if (w.kind == RoutineWait::Kind::Child)
            over = !IsRoutineRunning(w.child);
        else
            over = WaitOver(w, frame, gameNow, realNow);
        if (over) ResumeEntry(i);
    }
    inRoutinePass_ = false;
    if (routinesDirty_) CompactRoutines();
}

// ---------------------------------------------------------------- frame loop

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys) {
    systemIndex_[type] = sys.get();
    if (systemPass_ > 0)
        pendingSystems_.push_back(std::move(sys));
    else
        InsertSystem(std::move(sys));
}

void World::InsertSystem(std::unique_ptr<WorldSystem> sys) {
    const int order = sys->Order();
    auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const auto& s) { return o < s->Order(); });
    systems_.insert(it, std::move(sys));
}

void World::MergePendingSystems() {
    std::vector<std::unique_ptr<WorldSystem>> pending;
    pending.swap(pendingSystems_);
    for (auto& s : pending) InsertSystem(std::move(s));
}

void World::RunPendingStarts() {
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component*& c : batch) {
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
            if (c->enableHooked_ && !c->destroying_) AddToHookLists(c);
        }
    }
}

template <int Hook>
void World::RunHookList() {
    // Components that join during the pass (enabled or started now) wait for the next frame;
    // those that leave are nulled out in place and the list is compacted afterwards.
    auto& list = hookLists_[Hook];
    const size_t n = list.size();
    constexpr size_t kAhead = 8;  // components live apart in memory: ask for them early
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
        Component* c = list[i];
        if (!c) continue;
        if constexpr (Hook == 0) c->Update();
        if constexpr (Hook == 1) c->LateUpdate();
        if constexpr (Hook == 2) c->FixedUpdate();
    }
    if (hookListsDirty_[Hook]) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                c->slot_[Hook] = static_cast<int32_t>(w);
                list[w++] = c;
            }
        }
        list.resize(w);
        hookListsDirty_[Hook] = false;
    }
}

void World::Step(float unscaledDt) {
    inFrame_ = true;
    Time::BeginFrame(unscaledDt);
    RunPendingStarts();
    fixedAccumulator_ += Time::DeltaTime();
    const double fixed = Time::FixedDeltaTime();
    for (int steps = 0;
         fixed > 0 && fixedAccumulator_ + kTimeEpsilon >= fixed && steps < kMaxFixedStepsPerFrame;
         ++steps) {
        fixedAccumulator_ -= fixed;
        Time::BeginFixedStep();
        RunHookList<2>();
        ForEachSystem([&](WorldSystem& s) { s.FixedStep(static_cast<float>(fixed)); });
        Time::EndFixedStep();
    }
    if (fixedAccumulator_ > fixed) fixedAccumulator_ = 0.0;
    RunPendingStarts();
    RunHookList<0>();
    ForEachSystem([](WorldSystem& s) { s.Update(Time::DeltaTime()); });
    RunRoutines();
    RunHookList<1>();
    ForEachSystem([](WorldSystem& s) { s.LateUpdate(Time::DeltaTime()); });
    EndFrame();
    inFrame_ = false;
    OnEndOfFrame.Raise();
}

void World::EndFrame() {
    // Deferred destruction: everything due by now; destroy hooks may ask for more.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        const double now = Time::GameTime() + kTimeEpsilon;
        auto it = std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                        [&](const PendingDestroy& p) { return p.dueAt > now; });
        if (it == pendingDestroy_.end()) break;
        due.assign(std::make_move_iterator(it), std::make_move_iterator(pendingDestroy_.end()));
        pendingDestroy_.erase(it, pendingDestroy_.end());
        for (auto& p : due) {
            if (auto* o = static_cast<Object*>(HandleTable::Get(p.object))) DestroyNow(o);
            if (auto* c = static_cast<Component*>(HandleTable::Get(p.component)))
                DestroyComponentNow(c);
        }
    }
    if (!released_.empty()) FreeReleased(kFreedObjectsPerFrame);
    AdvanceLoad();
    PrefsStore::SaveIfDirty();
}

// ---------------------------------------------------------------- scenes

bool World::LoadBuildList(std::string* error) {
    std::string text, err;
    const std::string path = Assets::Path("scenes/build.json");
    if (!Assets::ReadText(path, &text, &err)) {
        if (error) *error = err;
        return false;
    }
    nlohmann::json j;
    if (!ParseJson(text, path, &j, error)) return false;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        if (error) *error = path + ": expected {\"scenes\": [\"file.json\", ...]}";
        return false;
    }
    // A bad list leaves the one that was there.
    std::vector<std::string> list;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& s = j["scenes"][i];
        if (!s.is_string()) {
            if (error) *error = path + ": /scenes/" + std::to_string(i) + ": expected a file name";
            return false;
        }
        list.push_back(s.get<std::string>());
    }
    buildList_ = std::move(list);
    return true;
}

std::string World::ScenePath(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
    return Assets::Path("scenes/" + buildList_[static_cast<size_t>(buildIndex)]);
}

bool World::LoadScene(int buildIndex, std::string* error) {
    const std::string path = ScenePath(buildIndex);
    if (path.empty()) {
        if (error)
            *error = "scene build index " + std::to_string(buildIndex) +
                     " is not in the build list (" + std::to_string(buildList_.size()) + " scenes)";
        return false;
    }
    std::string err;
    auto asset = SceneAsset::Load(path, &err);
    if (!asset) {
        if (error) *error = err;
        return false;
    }
    if (inFrame_) {
        DeferActivation(asset, buildIndex);
        return true;
    }
    return ActivateScene(asset, buildIndex, error);
}

bool World::PreloadScene(int buildIndex) {
    const std::string path = ScenePath(buildIndex);
    if (path.empty()) return false;
    auto asset = SceneAsset::Load(path, nullptr);
    if (!asset) return false;
    PreloadTemplates(*asset);
    return true;
}

bool World::LoadSceneFile(const std::string& path, std::string* error) {
    std::string err;
    auto asset = SceneAsset::Load(path, &err);
    if (!asset) {
        if (error) *error = err;
        return false;
    }
    if (inFrame_) {
        DeferActivation(asset, -1);
        return true;
    }
    return ActivateScene(asset, -1, error);
}

void World::DeferActivation(const std::shared_ptr<SceneAsset>& asset, int buildIndex) {
    // Mid-frame loads take effect at the end of the frame, like every other change of the
    // object set: the caller (a hook or a routine of the old scene) is still running.
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex = buildIndex;
    op->asset = asset;
    op->step = 3;
    op->progress = 0.9f;
    ReplacePendingLoad(op);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex = buildIndex;
    if (ScenePath(buildIndex).empty()) {
        op->error = "scene build index " + std::to_string(buildIndex) + " is not in the build list";
        op->isDone = true;
        loadError_ = op->error;
        Log::Error(op->error);
        return op;
    }
    ReplacePendingLoad(op);
    return op;
}

void World::ReplacePendingLoad(std::shared_ptr<SceneLoadOperation> op) {
    // A later load wins; the earlier one still ends, so whoever waits on it goes on.
    if (pendingLoad_ && pendingLoad_ != op && !pendingLoad_->isDone) {
        pendingLoad_->error = "replaced by a later scene load";
        pendingLoad_->isDone = true;
        DiscardLoad(*pendingLoad_);
    }
    pendingLoad_ = std::move(op);
}

void World::AdvanceLoad() {
    if (!pendingLoad_) return;
    auto op = pendingLoad_;
    auto fail = [&](std::string err) {
        op->build.reset();
        op->error = err;
        op->isDone = true;
        loadError_ = err;
        Log::Error(err);
        pendingLoad_.reset();
    };
    // The load's frames, each reported: read and parse the scene and its templates and
    // start the build aside (0.3), go on with it (0.6), finish it, fields and all (0.9, or
    // more frames for a scene too big for them); then it waits at 0.9 until activation is
    // allowed. The frames' shares are about even, and the frame that swaps the scenes has
    // only the hooks left to run.
    if (op->step == 0) {
        std::string err;
        op->asset = SceneAsset::Load(ScenePath(op->buildIndex), &err);
        if (!op->asset) return fail(err);
        op->expectedPoints = PreloadTemplates(*op->asset);
        op->build = std::make_shared<SceneBuild>(*this, *op->asset);
        if (!op->build->Advance(std::min(op->expectedPoints / 7, kMaxLoadPointsPerFrame)))
            return fail(op->build->Error());
        op->step = 1;
        op->progress = 0.3f;
        return;
    }
    if (op->step == 1) {
        const size_t target = op->expectedPoints * 4 / 7;
        const size_t done = op->build->PointsDone();
        const size_t share = target > done ? target - done : 0;
        if (!op->build->Advance(std::min(share, kMaxLoadPointsPerFrame)))
            return fail(op->build->Error());
        op->step = 2;
        op->progress = 0.6f;
        return;
    }
    if (op->step == 2) {
        if (!op->build->Advance(kMaxLoadPointsPerFrame)) return fail(op->build->Error());
        if (!op->build->Finished()) {
            // More than the frames were meant to hold: the rest in the next ones.
            const float done = static_cast<float>(op->build->PointsDone()) /
                               static_cast<float>(std::max(op->expectedPoints, size_t{1}));
            op->progress = std::max(op->progress, 0.6f + 0.3f * std::min(done, 0.99f));
            return;
        }
        op->built = op->build->Take();
        op->build.reset();
        op->builtAhead = true;
        op->step = 3;
        op->progress = 0.9f;
        return;
    }
    if (!op->allowSceneActivation) return;
    pendingLoad_.reset();
    std::string err;
    if (!ActivateScene(op->asset, op->buildIndex, &err, op->builtAhead ? &op->built : nullptr)) {
        op->error = err;
        loadError_ = err;
        Log::Error(err);
    } else {
        op->progress = 1.f;
    }
    op->isDone = true;
}

void World::UnloadCurrentScene() {
    // The old objects' hooks run and their handles go null now. In a frame, their memory is
    // freed over the next frames (the frame of the swap has the new scene's hooks to run);
    // what an earlier swap left is freed first, so nothing piles up.
    const bool freeLater = inFrame_;
    if (freeLater) FreeReleased(released_.size());
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        if (!r->keepAcrossScenes_) DestroyNow(r, freeLater);
    ForEachSystem([](WorldSystem& s) { s.OnSceneUnloaded(); });
}

bool World::ActivateScene(const std::shared_ptr<SceneAsset>& asset, int buildIndex,
                          std::string* error, std::vector<Object*>* builtAhead) {
    // Build the new scene aside first: a bad file leaves the running scene untouched.
    std::vector<Object*> built;
    if (builtAhead) {
        built.swap(*builtAhead);
    } else {
        std::string err;
        if (!BuildScene(*this, *asset, &built, &err)) {
            if (error) *error = err;
            return false;
        }
    }
    UnloadCurrentScene();
    activeSceneIndex_ = buildIndex;
    activeSceneName_ = asset->name;
    ActivateBuilt(built);
    OnSceneLoaded.Raise(buildIndex);
    return true;
}

void World::DiscardLoad(SceneLoadOperation& op) {
    op.build.reset();
    for (Object* r : op.built) DiscardBuilt(r);
    op.built.clear();
    op.builtAhead = false;
}

void World::DiscardBuilt(Object* root) {
    std::vector<Object*> all;
    Walk(root, [&](Object* x) {
        all.push_back(x);
        return false;
    });
    root->transform_.Unlink();
    for (auto it = all.rbegin(); it != all.rend(); ++it) FreeObject(*it);
}

// ---------------------------------------------------------------- templates

Object* World::Instantiate(const TemplateAsset& tmpl, Object* parent) {
    std::string err;
    Object* root = BuildTemplateInstance(*this, tmpl, parent, &err);
    if (!root) {
        Log::Error(err);
        return nullptr;
    }
    ActivateBuilt({root});
    return root;
}

Object* World::Instantiate(const TemplateAsset& tmpl, const vec3& position, const quat& rotation,
                           Object* parent) {
    std::string err;
    Object* root = BuildTemplateInstance(*this, tmpl, parent, &err);
    if (!root) {
        Log::Error(err);
        return nullptr;
    }
    root->transform().SetPositionAndRotation(position, rotation);
    ActivateBuilt({root});
    return root;
}

Object* World::Instantiate(std::string_view templateName, const vec3& position,
                           const quat& rotation, Object* parent) {
    std::string err;
    auto t = TemplateAsset::Load(templateName, &err);
    if (!t) {
        Log::Error(err);
        return nullptr;
    }
    return Instantiate(*t, position, rotation, parent);
}

}  // namespace platform
