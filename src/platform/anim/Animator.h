#pragma once
// The animation controller of one object: it runs an AnimatorController's state machine on
// its parameters, keys the transforms of the object and its children, and calls animation
// events on the object's components. Evaluated every frame by the AnimatorSystem, after the
// components' updates; a disabled animator is frozen where it stands.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class AnimatorSystem;

// Which clock drives an animator or a timeline: game time (stands still at time scale 0)
// or unscaled time (menus and panels that play while the game is paused).
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
public:
    // Scene fields.
    ControllerRef controller;
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // --- Controller
    // Replaces the controller at run time: parameters take the new controller's defaults and
    // the new default state starts. A name that does not load logs an error and changes
    // nothing.
    void SetController(const std::string& name);
    void SetControllerAsset(std::shared_ptr<const AnimatorController> asset);
    bool HasController() const { return static_cast<bool>(controller.asset); }
    const AnimatorController* Controller() const { return controller.asset.get(); }
    const std::string& ControllerName() const { return controller.name; }

    // --- Parameters. A name the controller does not have (or of another kind) is ignored,
    // with one warning line per animator and name. SetBool on a trigger sets or resets it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    // Unknown names read as false / 0 (without a warning).
    bool GetBool(const std::string& name) const;  // a trigger reads as set or not
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // --- States
    // Jumps to a state at once (no blending), at a normalized time.
    void Play(const std::string& state);
    void Play(const std::string& state, float normalizedTime);
    // Back to the initial state: default parameters, the default state from its start.
    void Rebind();
    // The state playing (the destination while a transition blends); "" without controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Time in the current state over its length; keeps growing across loops (1.5 = half way
    // through the second pass) and past the end of a state that does not loop.
    float NormalizedTime() const;
    float StateTime() const { return static_cast<float>(current_.time); }
    bool IsInTransition() const { return blending_; }

    // Advances by `dt` seconds of the animator's clock (the system does this every frame):
    // transitions, events crossed, then the pose of the tracks.
    void Tick(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StateRun {
        int state = -1;
        double time = 0.0;  // seconds since the state's start, not wrapped
        bool fresh = true;  // not advanced yet: events at the start time still fire
    };
    struct ParamValue {
        bool b = false;
        float f = 0.f;
        int i = 0;
    };
    struct Bound {
        Ref<Object> target;
        Object* object = nullptr;  // the target as last found (see AnimatorSystem::Watch)
        bool resolved = false;
        bool warned = false;
        vec3 rest{0.f};
        quat restRotation{1, 0, 0, 0};
    };
    struct PoseValue {
        vec3 v{0.f};
        quat q{1, 0, 0, 0};
        bool set = false;
    };

    friend class AnimatorSystem;
    int systemSlot_ = -1;
    AnimatorSystem* system_ = nullptr;
    uint64_t targetsLostSeen_ = 0;
    AnimatorSystem* System();

    void Bind();
    int Param(const std::string& name, AnimParamType wanted, bool triggerAsBool);
    void Warn(const std::string& key, const std::string& message);
    bool ConditionsHold(const AnimTransition& t) const;
    int ReadyTransition() const;
    void TakeTransition(int index);
    float StateRate(const StateRun& run) const;
    bool FireEvents(const AnimState& s, double from, double to, bool includeStart);
    void EvaluatePose(const StateRun& run, std::vector<PoseValue>& out);
    void ApplyPose();
    Object* ResolveBinding(size_t index);

    std::shared_ptr<const AnimatorController> bound_;  // what params_ and targets_ were made for
    std::vector<ParamValue> params_;
    std::vector<Bound> targets_;
    std::vector<PoseValue> pose_, prevPose_;
    std::vector<Object*> resolved_;  // the targets found by this pose (within one pass only)
    StateRun current_, previous_;
    bool blending_ = false;
    float blendDuration_ = 0.f, blendElapsed_ = 0.f;
    uint64_t generation_ = 0;  // moves on every jump: an event that jumps ends the pass
    std::vector<std::string> warned_;
    std::vector<const AnimEvent*> checked_;  // events fired once already (and checked)
};

}  // namespace platform
