/*
 * Lays items out in a row or column and moves their shared content so that one item rests at the
 * viewport's centre. A drag moves the content directly; its release picks a target for ScrollTo,
 * and Update then glides there and settles, which tells onSelection. JumpTo places the content at
 * once but leaves the telling to the next Update. Items are gathered afresh on each call, so an
 * index counts the visible items at that moment, and stored indices are clamped before use.
 */
#include "platform/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RAILSHOT_COMPONENT(Carousel) {
    t.Field("content", &Carousel::content);
    t.Field("vertical", &Carousel::vertical);
    t.Field("spacing", &Carousel::spacing);
    t.Field("snapTime", &Carousel::snapTime);
    t.Field("swipeSpeed", &Carousel::swipeSpeed);
    t.Field("startIndex", &Carousel::startIndex);
    t.Field("onSelection", &Carousel::onSelection);
    t.Op("ScrollTo", &Carousel::ScrollTo);
    t.Op("JumpTo", &Carousel::JumpTo);
    t.Op("StartAutoArranging", &Carousel::StartAutoArranging);
    t.Op("NextItem", &Carousel::NextItem);
    t.Op("PreviousItem", &Carousel::PreviousItem);
}

namespace {
constexpr float kSettleDistance = 0.5f;  // canvas units
constexpr double kFlickWindow = 0.1;     // seconds of drag that count for the release speed
}  // namespace

void Carousel::Awake() {
    RectTransform::Require(GetObject());
}

RectTransform* Carousel::Content() const {
    if (RectTransform* c = content.Get()) return c;
    Transform* first = transform().GetChild(0);
    return first ? first->GetObject()->GetComponent<RectTransform>() : nullptr;
}

// Hidden children take no index: with the first of three hidden, the second becomes item 0.
std::vector<Object*> Carousel::VisibleItems() const {
    std::vector<Object*> out;
    if (RectTransform* c = Content())
        for (Transform* t : c->transform().Children()) {
            Object* o = t->GetObject();
            if (o->ActiveSelf() && !o->IsDestroying() && o->GetComponent<RectTransform>())
                out.push_back(o);
        }
    return out;
}

// The delta goes in with w = 0, so the parent's scale and rotation apply but its position does
// not.
vec2 Carousel::ToContentParent(vec2 screenDelta) const {
    RectTransform* c = Content();
    Transform* p = c ? c->transform().Parent() : nullptr;
    if (!p) return screenDelta;
    return vec2(p->WorldToLocalMatrix() * vec4(screenDelta, 0.f, 0.f));
}

// Gives the signed distance along the scroll axis that the content must move to centre the item.
// On false, shift is left unwritten, so callers must test the result first.
bool Carousel::ShiftFor(Object* item, float* shift) {
    RectTransform* vp = GetComponent<RectTransform>();
    RectTransform* it = item ? item->GetComponent<RectTransform>() : nullptr;
    if (!vp || !it || !Content()) return false;
    const vec2 d = ToContentParent(vp->ScreenCenter() - it->ScreenCenter());
    *shift = d[vertical ? 1 : 0];
    return true;
}

// On a tie the lower index wins. The result is 0 for an empty list too, so callers must check for
// that before indexing.
int Carousel::NearestIndex(const std::vector<Object*>& items) {
    int best = 0;
    float bestDist = INFINITY;
    for (size_t i = 0; i < items.size(); ++i) {
        float s;
        if (ShiftFor(items[i], &s) && std::abs(s) < bestDist) {
            bestDist = std::abs(s);
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Carousel::MoveContent(float delta) {
    RectTransform* c = Content();
    if (!c || delta == 0.f) return;
    vec2 p = c->anchoredPosition;
    p[vertical ? 1 : 0] += delta;
    c->SetAnchoredPosition(p);
}

int Carousel::CurrentIndex() {
    const auto items = VisibleItems();
    if (items.empty()) return 0;
    const int last = static_cast<int>(items.size()) - 1;
    switch (state_) {
        case State::Dragging:
            return NearestIndex(items);
        case State::Moving:
            return std::clamp(target_, 0, last);
        case State::Settled:
            break;
    }
    // At rest: where the item it rests on is now, else its old index.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == current_.Get()) return static_cast<int>(i);
    return std::clamp(index_, 0, last);
}

Object* Carousel::CurrentItem() {
    const auto items = VisibleItems();
    if (items.empty()) return nullptr;
    return items[static_cast<size_t>(CurrentIndex())];
}

// The index is stored unclamped, since the items may change before Update uses it. Dropping
// pendingSettle_ means a jump not yet announced is never reported.
void Carousel::ScrollTo(int index) {
    target_ = index;
    velocity_ = 0.f;
    state_ = State::Moving;
    pendingSettle_ = false;
}

void Carousel::JumpTo(int index) {
    const auto items = VisibleItems();
    velocity_ = 0.f;
    if (items.empty()) {
        target_ = index_ = index;
        state_ = State::Moving;  // settles once there are items
        return;
    }
    const int i = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
    float s;
    if (ShiftFor(items[static_cast<size_t>(i)], &s)) MoveContent(s);
    index_ = target_ = i;
    current_ = items[static_cast<size_t>(i)];
    state_ = State::Settled;
    pendingSettle_ = true;  // told at the next update
}

// Places items end to end from the content's origin, downwards (negative y) in a column. Sizes 100
// and 200 with spacing 20 put the centres at 50 and 220.
void Carousel::Arrange() {
    const int axis = vertical ? 1 : 0;
    float offset = 0.f;
    for (Object* item : VisibleItems()) {
        RectTransform* rt = item->GetComponent<RectTransform>();
        const UiRect r = rt->rect();
        const float size = r.Size()[axis];
        const float want = vertical ? -(offset + size * 0.5f) : offset + size * 0.5f;
        const Transform& t = rt->transform();
        // The local position is the item's pivot, so the scaled rect centre is added to get its
        // middle. Correcting anchoredPosition by the difference works for any pivot.
        const vec2 centre = vec2(t.LocalPosition()) + r.Center() * vec2(t.LocalScale());
        vec2 ap = rt->anchoredPosition;
        ap[axis] += want - centre[axis];
        rt->SetAnchoredPosition(ap);
        offset += size + spacing;
    }
}

void Carousel::StartAutoArranging() {
    // Gliding: go on to the same index. At rest: keep the item that is centred, or take its
    // index when it was hidden.
    const int index = state_ == State::Moving ? target_ : CurrentIndex();
    // The index has to be read before this: during a drag it is judged from the positions that
    // Arrange changes. The JumpTo that follows also ends such a drag.
    Arrange();
    JumpTo(index);
}

void Carousel::OnEnable() {
    // Coming back: glide to rest again, which tells the listeners the centred item.
    if (started_ && state_ != State::Moving) ScrollTo(CurrentIndex());
}

void Carousel::Start() {
    Arrange();
    // A ScrollTo or JumpTo made earlier that left the state Moving takes precedence over
    // startIndex.
    JumpTo(state_ == State::Moving ? target_ : startIndex);
    started_ = true;
}

void Carousel::OnDisable() {
    // Later drag events are then ignored until a new drag begins, and OnEnable can start a glide
    // from here.
    if (state_ == State::Dragging) state_ = State::Settled;
}

// Needs index_ to be valid for items. The listeners run last, so a ScrollTo or JumpTo made by one
// of them is not overwritten here.
void Carousel::Settle(const std::vector<Object*>& items) {
    state_ = State::Settled;
    velocity_ = 0.f;
    pendingSettle_ = false;
    Object* item = items[static_cast<size_t>(index_)];
    current_ = item;
    onSelection.Invoke(item);
}

void Carousel::Update() {
    const auto items = VisibleItems();
    if (items.empty() || state_ == State::Dragging) return;
    if (state_ == State::Settled) {
        if (pendingSettle_) {
            // The items may have changed since the jump, so the index is looked up again from the
            // item it rests on.
            index_ = CurrentIndex();
            Settle(items);
        }
        return;
    }
    // Items can disappear during a glide; the target then becomes the last one left.
    target_ = std::clamp(target_, 0, static_cast<int>(items.size()) - 1);
    float shift;
    if (!ShiftFor(items[static_cast<size_t>(target_)], &shift)) return;
    // Unscaled time keeps the glide independent of the game's time scale.
    const float dt = Time::UnscaledDeltaTime();
    if (std::abs(shift) <= kSettleDistance || snapTime <= 0.f) {
        MoveContent(shift);
        index_ = target_;
        Settle(items);
        return;
    }
    // The remaining shift is measured anew each frame, so damping from 0 towards it yields just
    // this frame's step. velocity_ carries the motion over between frames.
    MoveContent(math::SmoothDamp(0.f, shift, velocity_, snapTime, dt));
}

// Keeps the newest kSamples entries, oldest first, each holding the total drag offset so far
// rather than a single step.
void Carousel::AddSample(double time) {
    if (sampleCount_ == kSamples) {
        std::copy(samples_ + 1, samples_ + kSamples, samples_);
        --sampleCount_;
    }
    samples_[sampleCount_++] = {time, dragOffset_};
}

// Averages over the window, in content-parent units per second. Samples at 0.05, 0.12 and 0.16 s
// with offsets 10, 30 and 50 leave out the first, 0.11 s old, and give 20 / 0.04 = 500.
float Carousel::ReleaseSpeed() const {
    if (sampleCount_ < 2) return 0.f;
    const DragSample& last = samples_[sampleCount_ - 1];
    // The oldest sample inside the window; a finger that rested before lifting is no flick.
    int i = sampleCount_ - 1;
    while (i > 0 && last.time - samples_[i - 1].time <= kFlickWindow + 1e-9) --i;
    const double span = last.time - samples_[i].time;
    return span > 0.0 ? static_cast<float>((last.offset - samples_[i].offset) / span) : 0.f;
}

void Carousel::OnBeginDrag(const PointerEventData&) {
    if (!IsActiveAndEnabled()) return;
    // Remembered so that OnEndDrag can tell whether the drag itself already reached another item.
    dragStartIndex_ = NearestIndex(VisibleItems());
    state_ = State::Dragging;
    pendingSettle_ = false;
    velocity_ = 0.f;
    dragOffset_ = 0.f;
    sampleCount_ = 0;
    // The movement that started the drag happened over the last frame.
    AddSample(Time::RealTime() - Time::UnscaledDeltaTime());
}

void Carousel::OnDrag(const PointerEventData& e) {
    if (state_ != State::Dragging) return;
    const float d = ToContentParent(e.delta)[vertical ? 1 : 0];
    MoveContent(d);
    // Counts only the drag's own movement, so the release speed does not depend on where the
    // content stood.
    dragOffset_ += d;
    AddSample(Time::RealTime());
}

void Carousel::OnEndDrag(const PointerEventData&) {
    if (state_ != State::Dragging) return;
    const auto items = VisibleItems();
    // Leaves the dragging state before the empty check, or Update would stay blocked once items
    // return.
    state_ = State::Settled;
    if (items.empty()) return;
    int t = NearestIndex(items);
    const float speed = ReleaseSpeed();
    // A flick adds a step only if the nearest item is still the starting one. From item 2, a quick
    // short flick goes to 3, but a drag that already brought 3 nearest stays at 3.
    if (std::abs(speed) >= swipeSpeed && t == dragStartIndex_) {
        // Content moving left (or up, in a column) brings the next item in.
        const bool next = vertical ? speed > 0.f : speed < 0.f;
        t += next ? 1 : -1;
    }
    // A flick past either end glides back to the first or last item.
    ScrollTo(std::clamp(t, 0, static_cast<int>(items.size()) - 1));
}

}  // namespace platform
