#pragma once
// The snapping carousel: a viewport (this object's rectangle, usually with a RectMask2D and
// a transparent Image so that drags between items are caught) over an item container
// (`content`) whose active children are the items, laid out in a row (or a column, with
// `vertical`) `spacing` apart. It always comes to rest with one item centred in the
// viewport, and then tells `onSelection` which item that is, every time it settles: after
// a drag, after ScrollTo (even to the item already centred), after re-arranging.
//
// - Dragging moves the content with the pointer; on release it snaps to the nearest item,
//   or, after a flick (faster than `swipeSpeed` over the last 0.1 s) that would land on the
//   same item again, to the next one in the flick's direction.
// - ScrollTo(index) glides there (a smooth snap of about `snapTime`, unscaled time, so the
//   carousel moves while the game is paused); JumpTo(index) is instant.
// - Indices count the visible (active) items only. Hidden items keep their place until
//   StartAutoArranging() lays the visible ones out again without gaps, keeping the centred
//   item if it is still visible. The carousel arranges its items once at start.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;

class Carousel : public Component,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    Ref<RectTransform> content;  // the item container; the first child when not set
    bool vertical = false;
    float spacing = 0.f;
    float snapTime = 0.1f;
    float swipeSpeed = 1000.f;  // canvas units per second
    int startIndex = 0;
    UiEvent<Object*> onSelection;

    void ScrollTo(int index);
    void JumpTo(int index);
    void StartAutoArranging();
    void NextItem() { ScrollTo(CurrentIndex() + 1); }
    void PreviousItem() { ScrollTo(CurrentIndex() - 1); }

    // The centred item (the one it is gliding to, or the nearest while dragged).
    int CurrentIndex();
    Object* CurrentItem();
    std::vector<Object*> VisibleItems() const;
    int VisibleCount() const { return static_cast<int>(VisibleItems().size()); }
    bool IsSettled() const { return state_ == State::Settled && !pendingSettle_; }
    bool IsDragging() const { return state_ == State::Dragging; }
    RectTransform* Content() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    enum class State { Settled, Moving, Dragging };
    void Arrange();
    // How far the content must move along the axis (in its parent's units) to centre `item`.
    bool ShiftFor(Object* item, float* shift);
    int NearestIndex(const std::vector<Object*>& items);
    void MoveContent(float delta);
    vec2 ToContentParent(vec2 screenDelta) const;
    void Settle(const std::vector<Object*>& items);

    State state_ = State::Settled;
    Ref<Object> current_;  // the item it last came to rest on
    int index_ = 0;
    int target_ = 0;
    float velocity_ = 0.f;
    // Recent drag positions (real time, distance dragged) for the release speed.
    struct DragSample {
        double time;
        float offset;
    };
    static constexpr int kSamples = 16;
    DragSample samples_[kSamples]{};
    int sampleCount_ = 0;
    float dragOffset_ = 0.f;
    void AddSample(double time);
    float ReleaseSpeed() const;
    int dragStartIndex_ = 0;
    bool pendingSettle_ = false;
    bool started_ = false;
};

}  // namespace platform
