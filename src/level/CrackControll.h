#pragma once
// A ground crack: from the point of impact it runs forward segment by segment, one blend
// shape at a time, throwing up dust and maybe branching into side cracks; a rock bursts out
// at its end, the camera shakes at the slam and at the rock, and after a while it closes.
// Side cracks are copies made from `_SideCrack`; they never branch and never close by
// themselves (their parent closes them).
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/render/CameraImpulseSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class Crack;

class CrackControll : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Object> _Container;  // parent of the segments and side cracks
    platform::TemplateRef _CrackSegment;         // one segment (a Crack)
    platform::TemplateRef _SideCrack;            // a side crack (a CrackControll)
    float _OpenValue = 100.f;
    float _Speed = 10.f;  // one blend shape opens in 1 / _Speed s
    platform::Ref<platform::ParticleSystem> _Slam;
    float _CloseTime = 3.f;
    float _SideCrackChance = 0.8f;
    platform::vec2 _SideCrackRange{3.f, 6.f};  // whole numbers: min and max (exclusive)
    platform::Ref<platform::Animator> _RockEmerge;
    platform::TemplateRef _Puff;
    platform::Ref<platform::CameraImpulseSource> impulseSource;
    float _ImpulseForceSlam = 1.f;
    float _ImpulseForceRock = 1.f;

    // The current crack.
    std::vector<platform::Ref<Crack>> _cracks;
    std::vector<platform::Ref<CrackControll>> crackControlls;
    float _range = 0.f;

    // Starts a crack `range` steps long (a side crack throws no dust and has no rock).
    void Open(float range, bool isSideCrack);
    void Close();

    // Blend shapes opened by the current crack so far.
    int OpenedShapes() const { return opened_; }
    bool IsClosing() const { return closing_; }

    static constexpr float kPuffLifetime = 2.f;

private:
    platform::Routine Opening(bool isSideCrack);
    platform::Routine Closing();
    void RockEmerge();
    void MaybeSideCrack(Crack* segment, int shape);
    void Puff(Crack* segment, int shape);
    void ClearContainer();
    void Impulse(const platform::vec3& at, float force) const;
    int opened_ = 0;
    bool closing_ = false;
};
