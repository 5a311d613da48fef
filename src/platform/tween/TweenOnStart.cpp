/*
 * Publishes a component's fields and two operations to scene data, and turns those fields into one
 * running tween. Start and the scene operation share Play, which ends the tween held in tween_,
 * builds a new one for the chosen kind, then sets its timing and completion. Stop acts on
 * whichever tween Play made last.
 */
#include "platform/tween/TweenOnStart.h"

#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

namespace platform {

RAILSHOT_ENUM(TweenKind, {{"Move", 0}, {"LocalMove", 1}, {"Rotate", 2}, {"LocalRotate", 3},
                          {"Scale", 4}, {"Path", 5}});
RAILSHOT_ENUM(LoopType, {{"Restart", 0}, {"Yoyo", 1}});

RAILSHOT_COMPONENT(TweenOnStart) {
    t.Field("kind", &TweenOnStart::kind);
    t.Field("to", &TweenOnStart::to);
    t.Field("points", &TweenOnStart::points);
    t.Field("duration", &TweenOnStart::duration);
    t.Field("delay", &TweenOnStart::delay);
    t.Field("relative", &TweenOnStart::relative);
    t.Field("ease", &TweenOnStart::ease);
    t.Field("loops", &TweenOnStart::loops);
    t.Field("loopType", &TweenOnStart::loopType);
    t.Field("orientToPath", &TweenOnStart::orientToPath);
    t.Field("realtime", &TweenOnStart::realtime);
    t.Field("onComplete", &TweenOnStart::onComplete);
    t.Op("Play", &TweenOnStart::Play);
    t.Op("Stop", &TweenOnStart::Stop);
}

void TweenOnStart::Start() { Play(); }

void TweenOnStart::Stop() { tween_.Kill(); }

void TweenOnStart::Play() {
    // Ended first, so that a replay never leaves two tweens driving one transform.
    tween_.Kill();
    Transform& tr = transform();
    // Offsets are resolved now, not after the delay: at (1, 0, 0) an offset of (0, 2, 0) ends at
    // (1, 2, 0).
    auto rel = [&](const vec3& base) { return relative ? base + to : to; };
    switch (kind) {
        case TweenKind::Move: tween_ = Tweens::Move(tr, rel(tr.Position()), duration); break;
        case TweenKind::LocalMove: tween_ = Tweens::LocalMove(tr, rel(tr.LocalPosition()), duration); break;
        case TweenKind::Rotate:
            // Angles, not the shortest turn, so that 0 to 360 is a full circle.
            tween_ = Tweens::Rotate(tr, rel(tr.EulerAngles()), duration, RotateMode::FastBeyond360);
            break;
        case TweenKind::LocalRotate:
            tween_ = Tweens::LocalRotate(tr, rel(tr.LocalEulerAngles()), duration,
                                         RotateMode::FastBeyond360);
            break;
        case TweenKind::Scale: tween_ = Tweens::Scale(tr, rel(tr.LocalScale()), duration); break;
        case TweenKind::Path: {
            std::vector<vec3> pts;
            // Every offset counts from the start position, not from the point before.
            for (const vec3& p : points) pts.push_back(relative ? tr.Position() + p : p);
            PathOptions o;
            o.orientToPath = orientToPath;
            tween_ = Tweens::Path(tr, pts, duration, o);
            break;
        }
    }
    tween_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType);
    if (realtime) tween_.SetRealtime();
    Ref<TweenOnStart> self(this);
    // The component may be gone when the tween ends, so it is looked up again then.
    tween_.OnComplete([self] {
        if (TweenOnStart* s = self.Get()) s->onComplete.Invoke();
    });
}

}  // namespace platform
