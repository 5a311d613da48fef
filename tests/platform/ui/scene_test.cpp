/*
 * Scene JSON is written to scratch files and loaded through LoadSceneFile, to check that widgets
 * can be set up from data alone. One test loads a whole menu, looks objects up by path and taps
 * its close button to see the authored actions run. The other loads four faulty scenes and expects
 * each load to fail with an error that names the JSON path of the bad value.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the caller loads it. Writing the same name again replaces the content, which the faulty
// scenes rely on.
std::string WriteScene(const std::string& name, const std::string& json) {
    const std::string path = test::ScratchDir("ui_scene") + "/" + name + ".json";
    std::ofstream(path) << json;
    return path;
}

// Objects refer to each other by full path from the scene root. Some paths point forward, such as
// the slider's fillRect and the carousel's content, which name children listed later, so
// references can be resolved only once the objects exist. Close reaches its own Button through the
// component name Selectable. Renaming an object here means changing each path that runs through
// it, as well as the lookups in the test.
const char* kMenu = R"({
  "name": "Menu",
  "objects": [
    {"name": "UI", "components": [{"type": "Canvas", "sortOrder": 2, "matchWidthOrHeight": 0.5}],
     "children": [
       {"name": "Panel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#20202080", "sprite": "panel"}]},
       {"name": "Close", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "sizeDelta": [120, 120], "anchoredPosition": [-10, -10]},
          {"type": "Image", "sprite": "close"},
          {"type": "Button", "disabledColor": [1, 1, 1, 0.25],
           "onClick": [{"target": "UI/Panel", "call": "SetActive", "arg": false},
                       {"target": "UI/Close", "component": "Selectable", "call": "SetInteractable", "arg": false}]}]},
       {"name": "Label", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 60]},
          {"type": "Text", "text": "<b>Hi</b> <link=\"help\">help</link>", "fontSize": 30,
           "alignment": "MiddleCenter", "raycastTarget": false}]},
       {"name": "Tabs", "components": [{"type": "ToggleGroup"}]},
       {"name": "TabA", "components": [
          {"type": "Image", "imageType": "Filled"},
          {"type": "Toggle", "group": "UI/Tabs", "isOn": false,
           "onValueChanged": [{"target": "UI/Label", "call": "SetText", "arg": "A"}]}]},
       {"name": "Volume", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 40]},
          {"type": "Image"},
          {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 250, "wholeNumbers": true,
           "direction": "RightToLeft", "fillRect": "UI/Volume/Fill"}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "Guns", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [600, 300]},
          {"type": "RectMask2D"},
          {"type": "Carousel", "content": "UI/Guns/Content", "spacing": 10, "startIndex": 1}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}],
                      "children": [
                        {"name": "G0", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}]},
                        {"name": "G1", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}]}]}]}
     ]}
  ]
})";

TEST(UiScene, WidgetsAreAuthoredInSceneData) {
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.world.LoadSceneFile(WriteScene("Menu", kMenu), &error)) << error;
    w.Step();
    Object* panel = w.world.Find("UI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(w.world.Find("UI")->GetComponent<Canvas>()->sortOrder, 2);
    EXPECT_EQ(panel->GetComponent<Image>()->sprite, "panel");
    // Anchors from 0 to 1 with a zero sizeDelta stretch the panel over the whole canvas, which is
    // the 1080 x 1920 screen.
    EXPECT_EQ(panel->GetComponent<RectTransform>()->ScreenRect().max, vec2(1080, 1920));

    // The slider's stored value is clamped and its fill follows, from the right.
    auto* volume = w.world.Find("UI/Volume")->GetComponent<Slider>();
    // The data says 250, above the maxValue of 100.
    EXPECT_FLOAT_EQ(volume->value, 100);
    // Filling from the right, the left edge of the fill sits at 1 - 100/100 = 0 when the slider is
    // full.
    EXPECT_FLOAT_EQ(w.world.Find("UI/Volume/Fill")->GetComponent<RectTransform>()->anchorMin.x, 0);

    // A group without switch-off turns its only tab on, and the tab's actions run.
    auto* tab = w.world.Find("UI/TabA")->GetComponent<Toggle>();
    // Authored as off, so only the group can have turned it on.
    EXPECT_TRUE(tab->isOn);
    auto* label = w.world.Find("UI/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "A");
    EXPECT_EQ(w.world.Find("UI/TabA")->GetComponent<Image>()->imageType, ImageType::Filled);

    auto* guns = w.world.Find("UI/Guns")->GetComponent<Carousel>();
    // startIndex counts from 0, so 1 selects the second child.
    EXPECT_EQ(guns->CurrentItem(), w.world.Find("UI/Guns/Content/G1"));

    // The close button: press and release at its centre hides the panel, then locks itself.
    vec2 at;
    ASSERT_TRUE(UiScreenCenter(w.world.Find("UI/Close"), &at));
    // The button is 120 wide with its pivot in the top right corner and 10 px of margin, so its
    // centre lies 10 + 60 = 70 px in from both edges.
    EXPECT_EQ(at, vec2(1080 - 70, 1920 - 70));
    w.Tap(at.x, at.y);
    EXPECT_FALSE(panel->ActiveSelf());
    auto* close = w.world.Find("UI/Close")->GetComponent<Button>();
    EXPECT_FALSE(close->interactable);
    // The data names no target graphic, so the button tints the Image on its own object. The alpha
    // is that of the authored disabledColor.
    EXPECT_FLOAT_EQ(close->targetGraphic->TintedColor().a, 0.25f);
}

TEST(UiScene, BadWidgetDataIsReportedWithItsPath) {
    // In turn: an unknown enum name, an unknown call on an existing target, a group path to an
    // object that has no ToggleGroup, and a vector with one number instead of two.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "B", "objects": [{"name": "A", "components": [{"type": "Image", "fillMethod": "Spiral"}]}]})",
         "/objects/0/components/0/fillMethod"},
        {R"({"name": "B", "objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "call": "Fly"}]}]}]})",
         "/objects/0/components/0/onClick/0/call"},
        {R"({"name": "B", "objects": [{"name": "A", "components": [{"type": "Toggle", "group": "A"}]}]})",
         "/objects/0/components/0/group"},
        {R"({"name": "B", "objects": [{"name": "A", "components": [{"type": "RectTransform", "pivot": [1]}]}]})",
         "/objects/0/components/0/pivot"},
    };
    for (auto [json, where] : cases) {
        SCOPED_TRACE(where);
        // A fresh world for each case keeps anything left by a failed load out of the next one.
        test::TestWorld w;
        std::string error;
        EXPECT_FALSE(w.world.LoadSceneFile(WriteScene("Bad", json), &error));
        // Only the path is searched for, so the rest of the message can be reworded freely.
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

}  // namespace
