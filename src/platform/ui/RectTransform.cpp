/*
 * Places UI elements by turning anchors, pivot and size into a rectangle around the pivot and a
 * local position on the object's Transform. Setters and queries go through UpdateLayout, which
 * works from the top of the hierarchy down, because LayOut reads the rectangle its parent has
 * stored. A root canvas takes its size from the screen instead. Layout remembers what it last
 * wrote, so the next pass can tell a move made through the Transform from a changed field. Version
 * numbers let computed screen corners be reused until the rectangle or the Transform changes.
 */
#include "platform/ui/RectTransform.h"

#include "platform/input/Screen.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"

namespace platform {

RAILSHOT_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
}

namespace {
bool Near(vec3 a, vec3 b) {
    vec3 d = glm::abs(a - b);
    return d.x < 1e-4f && d.y < 1e-4f && d.z < 1e-4f;
}
}  // namespace

RectTransform* RectTransform::Require(Object* o) {
    if (!o) return nullptr;
    if (auto* rt = Of(o)) return rt;
    return o->AddComponent<RectTransform>();
}

// The type record is looked up once and kept, so the search is a pointer comparison per component.
// It matches the exact type only; without a record it falls back to GetComponent.
RectTransform* RectTransform::Of(const Object* o) {
    if (!o) return nullptr;
    static const TypeInfo* info = Registry::Find(std::type_index(typeid(RectTransform)));
    if (!info) return o->GetComponent<RectTransform>();
    for (auto& c : o->Components())
        if (c->Type() == info) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

void RectTransform::Awake() {
    if (Canvas* c = GetComponent<Canvas>()) drivingCanvas_ = c;
    partsValid_ = false;
}

// Rebuilds the cached parts only after an invalidation. Graphics are all kept, in component order,
// while only the first group, canvas and mask count.
const RectTransform::Parts& RectTransform::UiParts() {
    if (!partsValid_) {
        parts_ = Parts{};
        for (auto& comp : GetObject()->Components()) {
            Component* c = comp.get();
            if (auto* g = ComponentCast<Graphic>(c))
                parts_.graphics.emplace_back(g);
            else if (auto* cg = ComponentCast<CanvasGroup>(c); cg && !parts_.group)
                parts_.group = cg;
            else if (auto* cv = ComponentCast<Canvas>(c); cv && !parts_.canvas)
                parts_.canvas = cv;
            else if (auto* m = ComponentCast<RectMask2D>(c); m && !parts_.mask)
                parts_.mask = m;
        }
        partsValid_ = true;
    }
    return parts_;
}

RectTransform* RectTransform::ParentRect() {
    Transform* p = transform().Parent();
    // The look-up is repeated when the parent changes or the cached reference is empty, so a
    // RectTransform added to the same parent later is still found.
    if (p != parentSeen_ || !parentRect_) {
        parentSeen_ = p;
        parentRect_ = p ? Of(p->GetObject()) : nullptr;
    }
    return parentRect_.Get();
}

Canvas* RectTransform::RootCanvas() const {
    return Canvas::RootOf(GetObject());
}

// Sizes the canvas in its own units and centres it on the screen. With a 1920x1080 screen and a
// scale factor of 2 the size is 960x540, the position (960, 540) and the rectangle runs from
// (-480, -270) to (480, 270).
void RectTransform::LayOutAsCanvas(Canvas* c) {
    const vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const float s = c->ScaleFactor();
    const vec2 size = screen / s;
    anchorMin = anchorMax = vec2(0.f);
    pivot = vec2(0.5f);
    sizeDelta = size;
    anchoredPosition = screen * 0.5f;
    Transform& t = transform();
    const vec3 wantPos(screen * 0.5f, 0.f);
    if (!Near(t.Position(), wantPos)) t.SetPosition(wantPos);
    if (t.LocalScale() != vec3(s)) t.SetLocalScale(vec3(s));
    // Recorded the same way as in LayOut, so that an ordinary layout following this one compares
    // against current values.
    written_ = vec2(t.LocalPosition());
    seenRef_ = vec2(0.f);
    seenAnchored_ = anchoredPosition;
    laidOut_ = true;
    UiRect r{-size * 0.5f, size * 0.5f};
    if (r != rect_) {
        rect_ = r;
        ++rectVersion_;
    }
}

// Needs the parent's rect_ to be current. Along one axis, a parent spanning -100..100 with anchors
// 0 and 1, sizeDelta -20 and pivot 0.5 gives size 180, reference point 0 and a rectangle of
// -90..90. Without a parent rectangle the anchors add nothing and sizeDelta is the size.
void RectTransform::LayOut() {
    if (Canvas* c = drivingCanvas_.Get(); c && c->IsRootCanvas()) {
        LayOutAsCanvas(c);
        return;
    }
    vec2 pmin(0.f), psize(0.f);
    if (RectTransform* p = ParentRect()) {
        pmin = p->rect_.min;
        psize = p->rect_.Size();
    }
    const vec2 aMin = pmin + anchorMin * psize;
    const vec2 aMax = pmin + anchorMax * psize;
    const vec2 size = aMax - aMin + sizeDelta;
    const vec2 ref = aMin + (aMax - aMin) * pivot;

    Transform& t = transform();
    const vec3 lp = t.LocalPosition();
    const vec2 lp2(lp);
    vec2 want = ref + anchoredPosition;
    if (laidOut_ && anchoredPosition == seenAnchored_ && lp2 != written_) {
        // Moved through the Transform since the last layout: that move is the new position.
        anchoredPosition = lp2 - seenRef_;
        // With an unmoved reference point the position is taken as it stands, since subtracting
        // and re-adding the reference could round differently and cause a needless write. If the
        // reference moved too, the element keeps its new offset from it.
        want = ref == seenRef_ ? lp2 : ref + anchoredPosition;
    }
    if (lp2 != want) t.SetLocalPosition(vec3(want, lp.z));
    written_ = want;
    seenRef_ = ref;
    seenAnchored_ = anchoredPosition;
    laidOut_ = true;
    UiRect r{-pivot * size, (vec2(1.f) - pivot) * size};
    // The version moves only on a real change, because LastScreenCorners recomputes whenever it
    // differs.
    if (r != rect_) {
        rect_ = r;
        ++rectVersion_;
    }
}

// Recurses to the root before laying anything out, so each parent is finished before its child
// reads it. Objects without a RectTransform are passed over.
void RectTransform::LayOutUp(Transform* t) {
    if (!t) return;
    LayOutUp(t->Parent());
    if (auto* rt = Of(t->GetObject())) rt->LayOut();
}

void RectTransform::UpdateLayout() {
    LayOutUp(&transform());
}

void RectTransform::SetAnchoredPosition(vec2 p) {
    anchoredPosition = p;
    UpdateLayout();
}
void RectTransform::SetSizeDelta(vec2 s) {
    sizeDelta = s;
    UpdateLayout();
}
void RectTransform::SetAnchorMin(vec2 a) {
    anchorMin = a;
    UpdateLayout();
}
void RectTransform::SetAnchorMax(vec2 a) {
    anchorMax = a;
    UpdateLayout();
}
void RectTransform::SetAnchors(vec2 min, vec2 max) {
    anchorMin = min;
    anchorMax = max;
    UpdateLayout();
}
void RectTransform::SetPivot(vec2 p) {
    pivot = p;
    UpdateLayout();
}

// Solves the size formula for sizeDelta. With anchors 0 and 1 under a parent 200 wide, asking for
// 150 stores -50. The first layout brings the parent's size up to date, the second applies the
// result; other axis numbers are ignored.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    UpdateLayout();
    vec2 psize(0.f);
    if (RectTransform* p = ParentRect()) psize = p->rect_.Size();
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * psize[axis];
    UpdateLayout();
}

UiRect RectTransform::rect() {
    UpdateLayout();
    return rect_;
}

void RectTransform::LastScreenCorners(vec2 out[4]) {
    const Transform& t = transform();
    // The stored rectangle version starts at 0 and rectVersion_ at 1, so the first call always
    // computes the corners.
    if (cornersTransformVersion_ != t.Version() || cornersRectVersion_ != rectVersion_) {
        const mat4& m = t.LocalToWorldMatrix();
        const vec2 local[4] = {
            rect_.min, {rect_.min.x, rect_.max.y}, rect_.max, {rect_.max.x, rect_.min.y}};
        for (int i = 0; i < 4; ++i) corners_[i] = vec2(m * vec4(local[i], 0.f, 1.f));
        cornersTransformVersion_ = t.Version();
        cornersRectVersion_ = rectVersion_;
    }
    for (int i = 0; i < 4; ++i) out[i] = corners_[i];
}

void RectTransform::GetScreenCorners(vec2 out[4]) {
    UpdateLayout();
    LastScreenCorners(out);
}

UiRect RectTransform::ScreenRect() {
    vec2 c[4];
    GetScreenCorners(c);
    return BoundsOf(c);
}

vec2 RectTransform::ScreenCenter() {
    vec2 c[4];
    GetScreenCorners(c);
    // Opposite corners give the middle of the rectangle, which differs from the pivot's place
    // unless the pivot is central.
    return (c[0] + c[2]) * 0.5f;
}

// Inverts the 2x2 in-plane part of the matrix. With a scale of 2 and the pivot at (100, 50), the
// screen point (110, 50) leaves q = (10, 0) and det = 4, so the local x is 2 * 10 / 4 = 5. When it
// returns false, the output is left untouched.
bool RectTransform::ScreenPointToLocal(vec2 screen, vec2* local) {
    UpdateLayout();
    const mat4& m = transform().LocalToWorldMatrix();
    // The in-plane part of the placement: x' = a x + c y + tx, y' = b x + d y + ty.
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    const vec2 q = screen - vec2(m[3][0], m[3][1]);
    if (local) *local = vec2((d * q.x - c * q.y) / det, (-b * q.x + a * q.y) / det);
    return true;
}

// Tests the actual corners rather than ScreenRect, whose bounds would also take in empty areas
// beside a rotated element.
bool RectTransform::ContainsScreenPoint(vec2 screen) {
    vec2 c[4];
    GetScreenCorners(c);
    return PointInQuad(screen, c);
}

}  // namespace platform
