// The examples of docs/scene-format.md really load. Each example block follows a line
//   <!-- file: scenes/Hall.json -->     written under a scratch asset root and loaded
//   <!-- bad: scenes/Typo.json -->      must be refused with the message in the next block
// The example components (DemoLamp, DemoSwitch, DemoSpawner) and the DemoPalette record
// are registered here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/scene/Registry.h"
#include "platform/storage/DataAssets.h"
#include "support/CoreTestData.h"
#include "support/TestWorld.h"

namespace demo {

using namespace platform;

// The numbers are repeated by hand in the RAILSHOT_ENUM table below, so a value added or
// renumbered here needs the same change there.
enum class Mood { Calm = 0, Alert = 1 };

class DemoLamp : public Component {
public:
    Color color;
    float intensity = 1.f;
    bool on = true;
    Mood mood = Mood::Calm;
    void Toggle() { on = !on; }
    void SetIntensity(float v) { intensity = v; }
};

class DemoSwitch : public Component {
public:
    // Set from the scene or template file. The Street checks at the end expect Light1's switch to
    // point at Light1's own bulb.
    Ref<DemoLamp> lamp;
    ActionList onPress;
    void Press() { onPress.Invoke(); }
};

class DemoSpawner : public Component {
public:
    TemplateRef prefab;
    int count = 1;
    vec3 spacing{0};
    // Not registered as a field below, so it is filled only by Start. The test reads its size to
    // see how many copies were made.
    std::vector<Ref<Object>> made;
    void Start() override {
        // Without a prefab nothing is made and `made` stays empty; the dereference of prefab.Get()
        // below relies on this check.
        if (!prefab) return;
        // The first copy sits on the spawner itself. With count 3 and spacing (2, 0, 0) the copies
        // land 0, 2 and 4 units along x from it. A count of zero or less makes none.
        for (int i = 0; i < count; ++i)
            made.push_back(GetWorld()->Instantiate(
                *prefab.Get(), transform().Position() + spacing * float(i), quat(1, 0, 0, 0)));
    }
};

struct Shade {
    std::string name;
    Color color;
    static void Reflect(RecordBuilder<Shade>& r) {
        r.Field("name", &Shade::name).Field("color", &Shade::color);
    }
};
struct DemoPalette {
    std::string title;
    float night = 0.f;
    std::vector<Shade> shades;
    static void Reflect(RecordBuilder<DemoPalette>& r) {
        r.Field("title", &DemoPalette::title)
            .Field("night", &DemoPalette::night)
            .Field("shades", &DemoPalette::shades);
    }
};

RAILSHOT_ENUM(Mood, {{"Calm", 0}, {"Alert", 1}});
RAILSHOT_COMPONENT(DemoLamp) {
    t.Field("color", &DemoLamp::color)
        .Field("intensity", &DemoLamp::intensity)
        .Field("on", &DemoLamp::on)
        .Field("mood", &DemoLamp::mood);
    t.Op("Toggle", &DemoLamp::Toggle).Op("SetIntensity", &DemoLamp::SetIntensity);
}
RAILSHOT_COMPONENT(DemoSwitch) {
    t.Field("lamp", &DemoSwitch::lamp).Field("onPress", &DemoSwitch::onPress);
    t.Op("Press", &DemoSwitch::Press);
}
RAILSHOT_COMPONENT(DemoSpawner) {
    t.Field("prefab", &DemoSpawner::prefab)
        .Field("count", &DemoSpawner::count)
        .Field("spacing", &DemoSpawner::spacing);
}

}  // namespace demo

namespace {

using platform::Object;

// `file` is the path as the marker gives it, relative to the asset root. `text` keeps a newline
// after each line, while `message` has its trailing newlines removed and stays empty for good
// examples.
struct Example {
    bool bad = false;
    std::string file;
    std::string text;
    std::string message;  // for bad ones
};

// Reads the whole page first, because the scan below moves its index both in the loop and inside a
// helper. A page that cannot be opened gives no lines and so an empty result, which the test's
// minimum count turns into a failure.
std::vector<Example> ReadExamples() {
    std::ifstream in(std::string(RAILSHOT_SOURCE_DIR) + "/docs/scene-format.md");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Group 1 is the kind and group 2 the path, which may hold no whitespace. The pattern is
    // searched for, so the marker may stand anywhere in its line.
    const std::regex marker(R"(<!-- (file|bad): (\S+) -->)");
    // Returns the text of the next fenced block and moves the caller's index to the line after its
    // closing fence. A line that merely begins with three backticks counts as a fence, so a
    // language tag after them does no harm. If no block follows, the text is empty and the index
    // ends past the last line, which stops the outer loop.
    auto block = [&](size_t& i) {
        while (i < lines.size() && lines[i].rfind("```", 0) != 0) ++i;
        std::string text;
        for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) text += lines[i] + "\n";
        ++i;
        return text;
    };
    std::vector<Example> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(lines[i], m, marker)) continue;
        Example e;
        e.bad = m[1] == "bad";
        e.file = m[2];
        ++i;
        e.text = block(i);
        if (e.bad) {
            // A bad example owns two blocks: its content, then the message. The helper ends every
            // line with a newline that the loader's error does not carry, so those are stripped
            // before the comparison.
            e.message = block(i);
            while (!e.message.empty() && e.message.back() == '\n') e.message.pop_back();
        }
        out.push_back(e);
        // The index already stands on the line after the block, and the loop adds one more. With
        // the closing fence at 15 it is 16 here, goes back to 15, and the loop continues at 16, so
        // a marker directly after a fence is not missed.
        --i;
    }
    return out;
}

TEST(SceneFormatDoc, EveryExampleLoadsAndEveryBadOneGivesItsMessage) {
    auto examples = ReadExamples();
    ASSERT_GE(examples.size(), 5u) << "the examples of docs/scene-format.md were not found";
    const std::string dir = test::ScratchDir("core-docs");
    // Every file is written before anything is loaded, since a scene may name templates that come
    // later on the page.
    for (const Example& e : examples) test::WriteText(dir + "/" + e.file, e.text);
    test::UseAssetRoot root(dir);
    test::TestWorld tw;

    std::string err;
    ASSERT_TRUE(tw.world.LoadBuildList(&err)) << err;
    for (int i = 0; i < tw.world.SceneCountInBuild(); ++i) {
        ASSERT_TRUE(tw.world.LoadScene(i, &err)) << err;
        tw.Step(2);
    }
    int checked = 0;
    for (const Example& e : examples) {
        SCOPED_TRACE(e.file);
        if (e.bad) {
            EXPECT_FALSE(tw.world.LoadSceneFile(dir + "/" + e.file, &err));
            std::string shown = err;
            // The loader reports the scratch path while the page shows one under assets/. Each
            // occurrence is replaced together with its slash, so "<dir>/scenes/Typo.json" becomes
            // "assets/scenes/Typo.json".
            for (size_t at; (at = shown.find(dir + "/")) != std::string::npos;)
                shown.replace(at, dir.size() + 1, "assets/");
            EXPECT_EQ(shown, e.message);
        } else if (e.file.rfind("scenes/", 0) == 0 && e.file != "scenes/build.json") {
            EXPECT_TRUE(tw.world.LoadSceneFile(dir + "/" + e.file, &err)) << err;
            tw.Step();
        } else if (e.file.rfind("templates/", 0) == 0) {
            // Drops "templates/" (10 characters) and ".json" (5). For "templates/Lamp.json", 19
            // characters long, 4 remain: "Lamp".
            std::string name = e.file.substr(10, e.file.size() - 15);
            EXPECT_NE(tw.world.Instantiate(name, {0, 0, 0}, {1, 0, 0, 0}), nullptr)
                << tw.logs.back();
        } else if (e.file.rfind("data/", 0) == 0) {
            // The same cut for "data/" (5) and ".json" (5): "data/Dusk.json" has 14 characters and
            // leaves the 4 of "Dusk".
            EXPECT_NE(platform::DataAssets::Load<demo::DemoPalette>(
                          e.file.substr(5, e.file.size() - 10), &err),
                      nullptr)
                << err;
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(examples.size()));

    // What the page says the examples do.
    ASSERT_TRUE(tw.world.LoadSceneFile(dir + "/scenes/Street.json", &err)) << err;
    // The path must lead to an object in the loaded scene, because the result of Find is used
    // without a check.
    auto lamp = [&](const char* path) {
        return tw.world.Find(path)->GetComponent<demo::DemoLamp>();
    };
    EXPECT_FLOAT_EQ(lamp("Light2/Bulb")->intensity, 2.f);
    EXPECT_FLOAT_EQ(lamp("Light1/Bulb")->intensity, 1.f);
    EXPECT_FLOAT_EQ(tw.world.Find("Light2/Bulb")->transform().LocalPosition().y, 5.f);
    EXPECT_FALSE(tw.world.Find("Light2")->GetComponent<demo::DemoSwitch>()->Enabled());
    EXPECT_EQ(tw.world.Find("Light1")->GetComponent<demo::DemoSwitch>()->lamp.Get(),
              lamp("Light1/Bulb"));
    // Loading alone does not run Start, and the spawner makes its copies there, so one frame has
    // to pass before they can be counted.
    tw.Step();
    EXPECT_EQ(tw.world.Find("Spawner")->GetComponent<demo::DemoSpawner>()->made.size(), 3u);

    ASSERT_TRUE(tw.world.LoadSceneFile(dir + "/scenes/Hall.json", &err)) << err;
    auto* sw = tw.world.Find("Room/Switch")->GetComponent<demo::DemoSwitch>();
    sw->Press();
    EXPECT_FALSE(lamp("Room/Lamp")->on);
    EXPECT_FLOAT_EQ(lamp("Room/Lamp")->intensity, 0.5f);
    EXPECT_FALSE(tw.world.Find("Room/Door")->ActiveSelf());
}

}  // namespace
