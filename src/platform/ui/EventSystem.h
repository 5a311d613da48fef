#pragma once
// The UI's frame work and input routing, one per world (created by the first canvas).
//
// Frame phases (see the world's frame loop):
// The system runs after the other systems of each phase (order 1000).
//   - LateUpdate (after every late update): lays out every canvas, and builds
//     the draw list: every graphic on an active root canvas, back to front (canvases by
//     sortOrder, then by the order they were enabled; within a canvas parents before
//     children, earlier siblings before later ones). The window backend draws this list;
//     the raycast reads it from the top down.
//   - Update (after the components' updates, before routines): reads
//     platform::Input (the pointer, or every finger in touch mode) and sends presses,
//     releases, clicks and drags to the top-most raycast target under each pointer.
// Hit tests (the event routing, Raycast, IsPointerOverUI) answer from the draw list of the
// previous frame, i.e. what the player saw when touching; so every gameplay component and
// the UI see the same answer all through a frame, whatever they change meanwhile. When
// the UI was torn down since (a scene load, destroyed objects) the list is rebuilt at the
// frame's first hit test instead.
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class Canvas;

// One graphic as the screen shows it.
struct UiDrawItem {
    GraphicKind kind = GraphicKind::Image;
    Ref<Graphic> graphic;  // an Image or a Text, by kind
    Ref<Object> object;
    vec2 corners[4]{};      // screen: bottom-left, top-left, top-right, bottom-right
    mat4 localToScreen{1};  // own space to screen pixels (text layout, fill geometry)
    UiRect localRect;       // the rectangle in own space
    bool clipped = false;   // drawn and hit only inside `clip` (screen)
    UiRect clip;
    Color color;  // the graphic's tinted colour with canvas group alpha applied
    int sortOrder = 0;
    bool raycast = false;  // a raycast target
    int group = 0;         // drawing bucket (internal: canvas and sorting override)
};

class EventSystem : public WorldSystem {
public:
    // Pixels a press must travel before it becomes a drag.
    float dragThreshold = 10.f;

    int Order() const override { return 1000; }
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDestroying(Object* object, Component* component) override;
    void OnSceneUnloaded() override;

    // Lays out every canvas and rebuilds the draw list now.
    void Refresh();
    const std::vector<UiDrawItem>& DrawItems();
    // The top-most raycast target under a screen point, or nullptr.
    Object* Raycast(vec2 screen);
    // Whether the pointer (fingerId -1 in pointer mode), the primary finger (-1 in touch
    // mode: finger 0, else the first finger down) or a given finger is over a raycast target.
    bool IsPointerOverUI(int fingerId = -1);
    // The object holding the press of a pointer (-1) or finger, if any.
    Object* PressedObject(int pointerId = -1) const;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);

private:
    struct PointerState {
        int id = -1;
        bool active = false;
        vec2 pressPosition{0};
        vec2 lastPosition{0};
        Ref<Object> press;
        Ref<Object> drag;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    struct VisitState {
        float alpha = 1.f;
        bool blocks = true;
        int sortOrder = 0;
        int group = 0;
        bool clipped = false;
        UiRect clip;
    };
    static PointerState Fresh(int id);
    void EnsureFresh();
    void Visit(Object* o, VisitState st, Object* rootCanvasObject);
    PointerState* Find(int id);
    void Process(int id, vec2 pos, bool pressed, bool released, bool canceled);
    void Cancel(PointerState& st, vec2 pos);
    PointerEventData EventFor(const PointerState& st, vec2 pos, vec2 delta, Object* hit) const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> rootsScratch_;
    std::vector<UiDrawItem> items_;
    std::vector<PointerState> pointers_;
    bool built_ = false;
    bool stale_ = true;
    int64_t builtFrame_ = -1;
    int nextGroup_ = 0;
    bool needsSort_ = false;
};

// The pointer-over-UI test of the current world (see EventSystem::IsPointerOverUI).
bool IsPointerOverUI(int fingerId = -1);
// The screen point at the centre of a UI element (false when the object is absent,
// inactive, not a UI element or on no enabled canvas). Scripted clicks press here.
bool UiScreenCenter(Object* uiObject, vec2* out);

}  // namespace platform
