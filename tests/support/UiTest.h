#pragma once
// Small builders for UI tests: a canvas and elements placed by their centre, in canvas
// units measured from the parent's bottom-left corner.
#include <string>

#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace test {

platform::Canvas* AddCanvas(TestWorld& w, const std::string& name = "Canvas", int sortOrder = 0);

// An element of `size` whose centre sits at `center` from the parent's bottom-left corner.
platform::RectTransform* AddRect(TestWorld& w, platform::Object* parent, const std::string& name,
                                 platform::vec2 center, platform::vec2 size);

// An element with an Image (the raycast target) and a widget of type T.
template <class T>
T* AddWidget(TestWorld& w, platform::Object* parent, const std::string& name, platform::vec2 center,
             platform::vec2 size) {
    platform::RectTransform* rt = AddRect(w, parent, name, center, size);
    rt->GetObject()->AddComponent<platform::Image>();
    return rt->GetObject()->AddComponent<T>();
}

// Sets the screen size for a test and puts the headless size back afterwards.
class ScreenSize {
public:
    ScreenSize(int w, int h) { platform::Screen::SetSize(w, h); }
    ~ScreenSize() { platform::Screen::SetSize(1080, 1920); }
};

}  // namespace test
