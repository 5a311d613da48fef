/*
 * Grows a crack along its forward axis, holds it and closes it again. Open starts the Opening
 * routine, which lays Crack segments end to end, opens their blend shapes in turn and may start
 * side cracks, which are CrackControll objects too. A main crack then raises the rock, waits
 * _CloseTime and calls Close; a side crack stays open until its parent's Closing closes it. Open
 * and Close both stop the running routines first, so that only one works on _cracks and
 * crackControlls.
 */
#include "level/CrackControll.h"

#include "level/Crack.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(CrackControll) {
    t.Field("_Container", &CrackControll::_Container);
    t.Field("_CrackSegment", &CrackControll::_CrackSegment);
    t.Field("_SideCrack", &CrackControll::_SideCrack);
    t.Field("_OpenValue", &CrackControll::_OpenValue);
    t.Field("_Speed", &CrackControll::_Speed);
    t.Field("_Slam", &CrackControll::_Slam);
    t.Field("_CloseTime", &CrackControll::_CloseTime);
    t.Field("_SideCrackChance", &CrackControll::_SideCrackChance);
    t.Field("_SideCrackRange", &CrackControll::_SideCrackRange);
    t.Field("_RockEmerge", &CrackControll::_RockEmerge);
    t.Field("_Puff", &CrackControll::_Puff);
    t.Field("impulseSource", &CrackControll::impulseSource);
    t.Field("_ImpulseForceSlam", &CrackControll::_ImpulseForceSlam);
    t.Field("_ImpulseForceRock", &CrackControll::_ImpulseForceRock);
    t.Op("Close", &CrackControll::Close);
}

namespace {
// World scale along the crack. The segment spacing and the rock's position both use it, so they
// agree on a scaled crack.
float ForwardScale(const Transform& t) {
    return t.LossyScale().z;
}
}  // namespace

// Segments and side cracks are instantiated under _Container, so this removes the pieces of an
// earlier run; Opening afterwards only drops its references to them.
void CrackControll::ClearContainer() {
    Object* container = _Container.Get();
    if (!container) return;
    for (Transform* child : container->transform().Children()) Destroy(child->GetObject());
}

void CrackControll::Open(float range, bool isSideCrack) {
    // A copied crack starts empty.
    ClearContainer();
    _range = range;
    StopAllRoutines();
    StartRoutine(Opening(isSideCrack));
}

// The push is along the world's forward axis, whichever way the crack points.
void CrackControll::Impulse(const vec3& at, float force) const {
    if (CameraImpulseSource* s = impulseSource.Get())
        s->GenerateImpulseAt(at, math::kForward * force);
}

Routine CrackControll::Opening(bool isSideCrack) {
    closing_ = false;
    opened_ = 0;
    if (Animator* rock = _RockEmerge.Get()) rock->GetObject()->SetActive(false);
    if (!isSideCrack) {
        Impulse(transform().Position(), _ImpulseForceSlam);
        if (ParticleSystem* slam = _Slam.Get()) slam->Play();
    }
    _cracks.clear();
    crackControlls.clear();
    const int steps = math::RoundToInt(_range);

    // Lay the segments end to end along the crack's forward axis.
    World* world = GetWorld();
    const TemplateAsset* segmentTemplate = _CrackSegment.Get();
    Object* container = _Container.Get();
    if (steps > 0 && world && segmentTemplate) {
        const vec3 forward = transform().Forward();
        vec3 at = transform().Position();
        int laid = 0;
        while (laid < steps) {
            Object* o = world->Instantiate(*segmentTemplate, at, transform().Rotation(), container);
            Crack* segment = o ? o->GetComponent<Crack>() : nullptr;
            // A length of 0 or less would never advance `laid`, and the loop would not end.
            if (!segment || segment->Length <= 0) {
                Log::Warning("CrackControll on '" + GetObject()->Name() +
                             "': the segment template has no Crack with a length");
                if (o) Destroy(o);
                break;
            }
            // Shut first, whatever weights the template carries, so that the crack can open from
            // its start.
            for (int s = 0; s < segment->BlendShapeCount; ++s) segment->SetBlendShape(s, 0.f);
            _cracks.emplace_back(segment);
            // A segment of length 5 on a crack scaled by 2 moves the next one 10 world units on.
            at += forward * static_cast<float>(segment->Length) * ForwardScale(transform());
            laid += segment->Length;
        }
    }

    // Open one shape after another: N - 1 in all at most.
    int counter = 0;
    // With a range of 12 and segments of length 5 and 5 shapes, three segments are laid (15
    // steps). Shapes 1 to 4 of the first two and 1 to 3 of the third open, 11 in all. Shape 0 of
    // the first segment is not opened, so the crack begins closed at its near end.
    for (size_t i = 0; i < _cracks.size() && counter + 1 < steps; ++i) {
        for (int j = 1; counter + 1 < steps; ++j) {
            Crack* segment = _cracks[i].Get();
            if (!segment || j >= segment->BlendShapeCount) break;
            ++counter;
            // Side cracks get no puffs and no side cracks of their own, which keeps the branching
            // one level deep.
            if (!isSideCrack) {
                MaybeSideCrack(segment, j);
                Puff(segment, j);
            }
            // The last shape of a segment opens the next segment's first one with it.
            const bool last = j == segment->BlendShapeCount - 1;
            Ref<Crack> next = last && i + 1 < _cracks.size() ? _cracks[i + 1] : Ref<Crack>();
            // Held as Refs and fetched again each frame, since either segment may be destroyed
            // while the routine waits.
            Ref<Crack> self = segment;
            float t = 0.f;
            while (t < 1.f) {
                // _Speed is in shapes per second: at 4 a shape takes about a quarter of a second.
                // The step that reaches 1 does not wait, so the next shape starts in the same
                // frame.
                t += _Speed * Time::DeltaTime();
                const float amount = std::min(t, 1.f) * _OpenValue;
                if (Crack* s = self.Get()) s->SetBlendShape(j, amount);
                if (Crack* n = next.Get()) n->SetBlendShape(0, amount);
                if (t < 1.f) co_await NextFrame();
            }
            if (Crack* s = self.Get()) s->SetBlendShape(j, _OpenValue);
            if (Crack* n = next.Get()) n->SetBlendShape(0, _OpenValue);
            opened_ += 1;
        }
    }
    if (isSideCrack) co_return;
    RockEmerge();
    co_await Wait(_CloseTime);
    Close();
}

void CrackControll::RockEmerge() {
    Animator* rock = _RockEmerge.Get();
    if (!rock) return;
    const vec3 forward = transform().Forward();
    // The rock stands at the unrounded range, which can lie short of the last segment's end: at 12
    // units when three segments cover 15.
    const vec3 at = transform().Position() + forward * _range * ForwardScale(transform());
    Object* o = rock->GetObject();
    o->transform().SetPosition(at);
    o->transform().SetRotation(math::LookRotation(forward));
    // Opening switched this object off, so it is made active before its trigger is set.
    o->SetActive(true);
    rock->SetTrigger("Appear");
    Impulse(at, _ImpulseForceRock);
    Log::Debug("Testt");
}

void CrackControll::Puff(Crack* segment, int shape) {
    const TemplateAsset* puff = _Puff.Get();
    if (!puff || !GetWorld()) return;
    // Pointing up: the puff's forward along the world's up.
    const quat up = math::LookRotation(math::kUp, math::kForward);
    // Created outside _Container, so clearing the crack does not cut the puff short; it goes after
    // kPuffLifetime.
    if (Object* o = GetWorld()->Instantiate(*puff, segment->CornerPoint(shape), up))
        Destroy(o, kPuffLifetime);
}

void CrackControll::MaybeSideCrack(Crack* segment, int shape) {
    // The roll has to exceed _SideCrackChance, so a larger value makes side cracks rarer.
    if (!(Random::Value() > _SideCrackChance)) return;
    const TemplateAsset* side = _SideCrack.Get();
    World* world = GetWorld();
    if (!side || !world) return;
    const float yaw = static_cast<float>(Random::Range(-45, 45));
    const quat rotation =
        math::AngleAxis(yaw, math::kUp) * math::LookRotation(segment->CornerForward());
    Object* o = world->Instantiate(*side, segment->CornerPoint(shape), rotation, _Container.Get());
    CrackControll* copy = o ? o->GetComponent<CrackControll>() : nullptr;
    if (!copy) {
        if (o) Destroy(o);
        return;
    }
    // A side crack opens between half and all of the parent's width: 40 to 80 for an _OpenValue of
    // 80.
    copy->_OpenValue = Random::Range(_OpenValue * 0.5f, _OpenValue);
    const int lo = static_cast<int>(_SideCrackRange.x);
    // Keeps the upper bound above the lower one: a _SideCrackRange of (4, 4) becomes 4 and 5.
    const int hi = std::max(lo + 1, static_cast<int>(_SideCrackRange.y));
    copy->Open(static_cast<float>(Random::Range(lo, hi)), true);
    crackControlls.emplace_back(copy);
}

void CrackControll::Close() {
    StopAllRoutines();
    StartRoutine(Closing());
}

Routine CrackControll::Closing() {
    closing_ = true;
    if (Animator* rock = _RockEmerge.Get()) rock->SetTrigger("Disappear");
    // Side cracks close through their own routines, alongside this one.
    for (auto& side : crackControlls)
        if (CrackControll* c = side.Get()) c->Close();
    float t = 0.f;
    while (t < 1.f) {
        for (auto& ref : _cracks) {
            Crack* segment = ref.Get();
            if (!segment) continue;
            // The factor applies to what is left from the frame before, so the closing speeds up.
            // With frames of 0.25 s an amount of 100 goes 100, 75, 37.5, 9.4, and then the
            // segments are destroyed.
            for (int s = 0; s < segment->BlendShapeCount; ++s)
                segment->SetBlendShape(s, segment->GetBlendShape(s) * (1.f - t));
        }
        t += Time::DeltaTime();
        co_await NextFrame();
    }
    for (auto& ref : _cracks)
        if (Crack* segment = ref.Get()) Destroy(segment->GetObject());
    // The side cracks' objects go only now, after this crack's one-second fade has given their own
    // closing time to run.
    for (auto& side : crackControlls)
        if (CrackControll* c = side.Get()) Destroy(c->GetObject());
    _cracks.clear();
    crackControlls.clear();
    closing_ = false;
}
