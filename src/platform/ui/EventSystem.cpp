/*
 * Flattens the active canvases into one back-to-front list of graphics, and answers from that list
 * which object a pointer hits. LateUpdate rebuilds it through Refresh and the recursive Visit; the
 * next Update feeds input to Process, which asks Raycast and calls the handlers. A pointer's press
 * and drag live in a PointerState kept between frames until release or cancel. Handlers are looked
 * up from the hit object towards the root, so a parent can take a press or drag that lands on its
 * child.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// The first object from `start` up through its parents with an enabled, active component
// implementing handler H.
template <class H>
Object* FindHandler(Object* start) {
    // A null start gives null, so the result of a missed raycast can be passed straight in.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->Parent()) {
        for (auto& c : t->GetObject()->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return t->GetObject();
    }
    return nullptr;
}

// Calls fn on every enabled, active component of `o` implementing H.
template <class H>
void Execute(Object* o, const PointerEventData& e, void (H::*fn)(const PointerEventData&)) {
    if (!o) return;
    // Collect first: a handler may add, remove or disable components.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets) {
        // Looked up again before each call, because an earlier handler may have destroyed or
        // disabled this one.
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        (dynamic_cast<H*>(c)->*fn)(e);
    }
}

}  // namespace

EventSystem::PointerState EventSystem::Fresh(int id) {
    PointerState s;
    s.id = id;
    return s;
}

void EventSystem::AddCanvas(Canvas* c) {
    // Adding a canvas twice keeps its first place, which decides the order among canvases of equal
    // sortOrder.
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
    stale_ = true;
}

void EventSystem::RemoveCanvas(Canvas* c) {
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
    stale_ = true;
}

void EventSystem::OnDestroying(Object*, Component*) {
    // Only marks the list, so destroying many objects costs one rebuild and not one each.
    stale_ = true;
}

void EventSystem::OnSceneUnloaded() {
    // The old scene's widgets are gone: presses held on them end without events.
    pointers_.clear();
    stale_ = true;
}

// A list built in frame 7 and marked stale in frame 7 keeps answering until frame 8; Raycast
// passes over objects destroyed in between.
void EventSystem::EnsureFresh() {
    // Within one frame the list is only rebuilt once, so every answer of the frame agrees.
    if (!built_ || (stale_ && builtFrame_ != Time::FrameCount())) Refresh();
}

const std::vector<UiDrawItem>& EventSystem::DrawItems() {
    EnsureFresh();
    return items_;
}

void EventSystem::Refresh() {
    items_.clear();
    rootsScratch_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (auto& r : canvases_)
        if (Canvas* c = r.Get(); c->IsActiveAndEnabled() && c->IsRootCanvas())
            rootsScratch_.push_back(c);
    // Stable, so canvases with the same sortOrder stay in the order they were added.
    std::stable_sort(rootsScratch_.begin(), rootsScratch_.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    nextGroup_ = 0;
    needsSort_ = false;
    for (Canvas* c : rootsScratch_) {
        VisitState st;
        st.sortOrder = c->sortOrder;
        st.group = nextGroup_++;
        Visit(c->GetObject(), st, c->GetObject());
    }
    // Root canvases are visited in order already; only a nested canvas that sorts itself
    // calls for sorting.
    if (needsSort_)
        std::stable_sort(
            items_.begin(), items_.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
                // Example: root A (order 0, group 0) holds a nested canvas (order 5, group 1), and
                // root B has order 3, group 2. The result is A, B, nested. With equal orders the
                // group decides, which puts the nested canvas after everything of its parent's
                // group, even siblings visited later. Within a group the stable sort keeps the
                // visiting order.
                return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.group < b.group;
            });
    built_ = true;
    stale_ = false;
    builtFrame_ = Time::FrameCount();
}

// The state is passed by value: what an object changes in it reaches its own graphics and its
// descendants, but not its siblings.
void EventSystem::Visit(Object* o, VisitState st, Object* rootCanvasObject) {
    if (!o->ActiveInHierarchy()) return;
    // Every UI component keeps a RectTransform on its object: a plain object is only a way
    // down to its children.
    if (RectTransform* rt = RectTransform::Of(o)) {
        const RectTransform::Parts& parts = rt->UiParts();
        if (CanvasGroup* g = parts.group.Get(); g && g->Enabled()) {
            // Such a group starts afresh, so it can be opaque and take hits inside a faded or
            // non-blocking parent. Otherwise alphas multiply (0.5 inside 0.5 gives 0.25), and one
            // non-blocking ancestor is enough to turn hits off.
            if (g->ignoreParentGroups) {
                st.alpha = g->alpha;
                st.blocks = g->blocksRaycasts;
            } else {
                st.alpha *= g->alpha;
                st.blocks = st.blocks && g->blocksRaycasts;
            }
        }
        // The root canvas is left out because Refresh has already given it its order and group.
        if (Canvas* cv = parts.canvas.Get(); cv && o != rootCanvasObject) {
            // A disabled canvas shows nothing of its subtree.
            if (!cv->Enabled()) return;
            if (cv->overrideSorting) {
                st.sortOrder = cv->sortOrder;
                st.group = nextGroup_++;
                needsSort_ = true;
            }
        }
        // Has to come before the corners and rectangle are read for the mask and the draw items.
        rt->LayOut();
        if (RectMask2D* m = parts.mask.Get(); m && m->Enabled()) {
            vec2 c[4];
            rt->LastScreenCorners(c);
            const UiRect r = BoundsOf(c);
            // The outermost mask sets the clip, since there is nothing to intersect with yet;
            // inner masks can only narrow it. This happens before the graphics are listed, so the
            // mask's own graphics are clipped too.
            st.clip = st.clipped ? st.clip.Intersect(r) : r;
            st.clipped = true;
        }
        for (const Ref<Graphic>& ref : parts.graphics) {
            Graphic* g = ref.Get();
            if (!g || !g->Enabled()) continue;
            UiDrawItem& it = items_.emplace_back();
            it.kind = g->Kind();
            it.graphic = g;
            it.object = o;
            rt->LastScreenCorners(it.corners);
            it.localToScreen = o->transform().LocalToWorldMatrix();
            it.localRect = rt->LastRect();
            it.clipped = st.clipped;
            it.clip = st.clip;
            it.color = g->TintedColor();
            it.color.a *= st.alpha;
            it.sortOrder = st.sortOrder;
            // Alpha plays no part here: a fully transparent graphic still catches presses.
            it.raycast = g->raycastTarget && st.blocks;
            it.group = st.group;
        }
    }
    for (Transform* child : o->transform().Children())
        Visit(child->GetObject(), st, rootCanvasObject);
}

Object* EventSystem::Raycast(vec2 screen) {
    EnsureFresh();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->raycast) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (!PointInQuad(screen, it->corners)) continue;
        // If the object has been destroyed since the list was built, the search goes on to the
        // item beneath.
        if (Object* o = it->object.Get()) return o;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    if (!Input::TouchSupported()) {
        // Without touch there are no fingers, so only a negative id has a pointer to ask about.
        if (fingerId >= 0) return false;
        return Raycast(Input::MousePosition()) != nullptr;
    }
    const auto& touches = Input::Touches();
    const Touch* pick = nullptr;
    for (const Touch& t : touches) {
        if (fingerId >= 0 ? t.fingerId == fingerId : t.fingerId == 0) {
            pick = &t;
            break;
        }
    }
    if (!pick && fingerId < 0 && !touches.empty()) pick = &touches.front();
    return pick && Raycast(pick->position) != nullptr;
}

Object* EventSystem::PressedObject(int pointerId) const {
    // The press is also null once a drag has taken it away from the widget.
    for (const auto& p : pointers_)
        if (p.id == pointerId && p.active) return p.press.Get();
    return nullptr;
}

EventSystem::PointerState* EventSystem::Find(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// Copies the state as it is now, so flags such as dragging must be set before this call for the
// handler to see them.
PointerEventData EventSystem::EventFor(const PointerState& st, vec2 pos, vec2 delta,
                                       Object* hit) const {
    PointerEventData e;
    e.pointerId = st.id;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = st.pressPosition;
    e.hit = hit;
    e.pointerPress = st.press;
    e.pointerDrag = st.drag;
    e.dragging = st.dragging;
    e.eligibleForClick = st.eligibleForClick;
    return e;
}

// Ends a press without a click: the press holder gets its pointer up and a running drag its end,
// both with no hit object. An inactive state is left alone. Afterwards the state is blank except
// for its id.
void EventSystem::Cancel(PointerState& st, vec2 pos) {
    if (!st.active) return;
    const PointerEventData e = EventFor(st, pos, vec2(0.f), nullptr);
    st.active = false;
    Execute<PointerUpHandler>(st.press.Get(), e, &PointerUpHandler::OnPointerUp);
    if (st.dragging) Execute<EndDragHandler>(st.drag.Get(), e, &EndDragHandler::OnEndDrag);
    st = Fresh(st.id);
}

void EventSystem::Process(int id, vec2 pos, bool pressed, bool released, bool canceled) {
    PointerState* found = Find(id);
    if (pressed) {
        if (!found) {
            pointers_.push_back(Fresh(id));
            found = &pointers_.back();
        } else {
            Cancel(*found, found->lastPosition);  // a press that never saw its release
        }
        PointerState& st = *found;
        Object* hit = Raycast(pos);
        st.active = true;
        st.pressPosition = st.lastPosition = pos;
        Object* down = FindHandler<PointerDownHandler>(hit);
        // A widget that handles only clicks is still remembered as the press, so the release can
        // click it, but it gets no pointer down.
        st.press = down ? down : FindHandler<PointerClickHandler>(hit);
        // Searched separately from the press, so a button inside a carousel can hold the press
        // while the carousel holds the drag.
        st.drag = FindHandler<DragHandler>(hit);
        st.dragging = false;
        st.eligibleForClick = true;
        if (down)
            Execute<PointerDownHandler>(down, EventFor(st, pos, vec2(0.f), hit),
                                        &PointerDownHandler::OnPointerDown);
        return;
    }
    // Movement without a press sends nothing.
    if (!found || !found->active) return;
    // Handlers may add pointers; keep working on a copy and write it back.
    PointerState st = *found;
    if (canceled) {
        Cancel(st, pos);
        if (PointerState* p = Find(id)) *p = st;
        return;
    }
    const vec2 delta = pos - st.lastPosition;
    st.lastPosition = pos;
    Object* hit = Raycast(pos);
    Object* drag = st.drag.Get();
    // Measured from where the press began, so slow movement adds up. With a threshold of 10, moves
    // of 6 and then 5 pixels the same way start the drag at 11, and the first delta reported is 5.
    if (drag && !st.dragging && glm::length(pos - st.pressPosition) >= dragThreshold) {
        st.dragging = true;
        Execute<BeginDragHandler>(drag, EventFor(st, pos, delta, hit),
                                  &BeginDragHandler::OnBeginDrag);
        // The drag belongs to a scrolling parent: the press on the widget below is over.
        if (Object* press = st.press.Get(); press && press != drag) {
            // Cleared before the event is built, so this pointer up already says that no click
            // follows, and the release below finds no press. An object holding both press and drag
            // skips this and can still be clicked.
            st.eligibleForClick = false;
            st.press = nullptr;
            Execute<PointerUpHandler>(press, EventFor(st, pos, delta, hit),
                                      &PointerUpHandler::OnPointerUp);
        } else if (!press) {
            st.eligibleForClick = false;
        }
    }
    // The call that begins the drag also sends its movement.
    if (st.dragging)
        Execute<DragHandler>(drag, EventFor(st, pos, delta, hit), &DragHandler::OnDrag);
    if (released) {
        const PointerEventData e = EventFor(st, pos, delta, hit);
        Object* press = st.press.Get();
        Execute<PointerUpHandler>(press, e, &PointerUpHandler::OnPointerUp);
        // A click needs the release to land on the pressed object or on a child that leads up to
        // it; releasing elsewhere sends only the pointer up.
        if (press && st.eligibleForClick && press == FindHandler<PointerClickHandler>(hit))
            Execute<PointerClickHandler>(press, e, &PointerClickHandler::OnPointerClick);
        if (st.dragging) Execute<EndDragHandler>(st.drag.Get(), e, &EndDragHandler::OnEndDrag);
        st = Fresh(id);
    }
    if (PointerState* p = Find(id)) *p = st;
}

void EventSystem::Update(float) {
    EnsureFresh();
    if (Input::TouchSupported()) {
        // Id -1 is the mouse pointer; its press must not linger once touch mode is on.
        if (PointerState* p = Find(-1); p && p->active) Cancel(*p, p->lastPosition);
        for (const Touch& t : Input::Touches()) {
            Process(t.fingerId, t.position, t.phase == TouchPhase::Began,
                    t.phase == TouchPhase::Ended, t.phase == TouchPhase::Canceled);
        }
        // A finger that vanished without lifting (input reset) ends its press.
        for (size_t i = 0; i < pointers_.size(); ++i) {
            PointerState& p = pointers_[i];
            if (!p.active || p.id < 0) continue;
            const auto& ts = Input::Touches();
            bool present = std::any_of(ts.begin(), ts.end(),
                                       [&](const Touch& t) { return t.fingerId == p.id; });
            if (!present) {
                // Cancelled on a copy and stored by index, because a handler may add pointers and
                // move the vector.
                PointerState st = p;
                Cancel(st, st.lastPosition);
                pointers_[i] = st;
            }
        }
    } else {
        // The reverse switch: presses of fingers end when touch is off.
        for (size_t i = 0; i < pointers_.size(); ++i) {
            if (pointers_[i].id < 0 || !pointers_[i].active) continue;
            PointerState st = pointers_[i];
            Cancel(st, st.lastPosition);
            pointers_[i] = st;
        }
        Process(-1, Input::MousePosition(), Input::GetMouseButtonDown(), Input::GetMouseButtonUp(),
                false);
    }
}

void EventSystem::LateUpdate(float) {
    // Rebuilds even when not stale, since moving or recolouring a graphic does not mark the list.
    Refresh();
}

bool IsPointerOverUI(int fingerId) {
    // No event system yet means no canvas: nothing of the UI is under any pointer.
    World* w = World::Current();
    EventSystem* es = w ? w->FindSystem<EventSystem>() : nullptr;
    return es && es->IsPointerOverUI(fingerId);
}

bool UiScreenCenter(Object* uiObject, vec2* out) {
    if (!uiObject || !uiObject->ActiveInHierarchy()) return false;
    auto* rt = uiObject->GetComponent<RectTransform>();
    Canvas* canvas = Canvas::RootOf(uiObject);
    if (!rt || !canvas || !canvas->Enabled()) return false;
    const vec2 c = rt->ScreenCenter();
    // Written only on success; a null `out` just asks whether the element has a centre on screen.
    if (out) *out = c;
    return true;
}

}  // namespace platform
