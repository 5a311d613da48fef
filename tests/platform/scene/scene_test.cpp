// Scenes and templates from JSON: what a good file builds, the hooks of a load, templates
// with overrides, the build list, asynchronous loads, objects kept across loads, and every
// kind of bad content refused with one message while the running scene stays as it was.
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneFile.h"
#include "support/CoreTestData.h"
#include "support/TestWorld.h"

namespace {

using coretest::CoreProbe;
using coretest::Journal;
using platform::Object;
using platform::Ref;
using platform::vec3;

// Rotated and parented positions carry float rounding, so exact equality would fail; each axis may
// differ by up to 1e-4. The checks are EXPECT, so one bad axis doesn't hide the other two.
void ExpectNear(const vec3& a, const vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Gives null when nothing is at the path, so a caller has to check before using the result. The
// pointer is raw and doesn't notice its object's destruction; a test that looks at a probe after a
// scene change holds a Ref instead.
CoreProbe* ProbeAt(platform::World& w, const std::string& path) {
    Object* o = w.Find(path);
    return o ? o->GetComponent<CoreProbe>() : nullptr;
}

class Scenes : public ::testing::Test {
protected:
    // Declared before the world on purpose: members are built in this order and destroyed in
    // reverse, so the asset root is set before the world exists and stays until the world is gone.
    test::UseAssetRoot root{test::CoreData()};
    test::TestWorld tw;
    void SetUp() override {
        // The journal is static and outlives a test, so entries of an earlier test would otherwise
        // show up in the hook texts compared here.
        Journal::Clear();
        std::string err;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with an empty build list. The scene numbers used below (0, 1, 2) depend on this list.
        ASSERT_TRUE(tw.world.LoadBuildList(&err)) << err;
    }
    // Index 0 is Alpha.json in the build list. The ASSERT ends this helper and marks the test as
    // failed, but it doesn't end the calling test.
    void LoadAlpha() {
        std::string err;
        ASSERT_TRUE(tw.world.LoadScene(0, &err)) << err;
    }
};

TEST_F(Scenes, BuildListNamesTheScenesInOrder) {
    // The order is part of the contract, because a scene's place in this list is the index that
    // LoadScene and LoadSceneAsync take.
    EXPECT_EQ(tw.world.BuildList(),
              (std::vector<std::string>{"Alpha.json", "Beta.json", "Broken.json"}));
    EXPECT_EQ(tw.world.SceneCountInBuild(), 3);
    std::string err;
    // With three entries the valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(tw.world.LoadScene(3, &err));
    EXPECT_NE(err.find("not in the build list"), std::string::npos) << err;
}

TEST_F(Scenes, AGoodSceneBuildsItsObjectsComponentsAndFields) {
    LoadAlpha();
    platform::World& w = tw.world;
    EXPECT_EQ(w.ActiveSceneName(), "Alpha");
    EXPECT_EQ(w.ActiveSceneIndex(), 0);
    // The three are Manager, Level and Box; Door, Switch and Hidden sit below Level and don't
    // count as roots.
    ASSERT_EQ(w.Roots().size(), 3u);

    Object* manager = w.Find("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Tag(), "GameController");
    EXPECT_TRUE(manager->KeptAcrossScenes());

    Object* door = w.Find("Level/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(platform::Layers::LayerToName(door->Layer()), "Wall");
    ExpectNear(door->transform().Position(), {2, 0, 10});  // the level is turned 90 degrees
    CoreProbe* doorProbe = door->GetComponent<CoreProbe>();
    EXPECT_EQ(doorProbe->count, 3);
    EXPECT_EQ(doorProbe->baseValue, 4) << "a field of the registered base type";

    CoreProbe* sw = ProbeAt(w, "Level/Switch");
    ASSERT_NE(sw, nullptr);
    // One field refers to an object and the other to a component on that object. Both are compared
    // by address, so a reference to a copy with equal fields would fail.
    EXPECT_EQ(sw->target.Get(), door);
    EXPECT_EQ(sw->other.Get(), doorProbe);
    // The field keeps the template's name, and its test as a bool tells that the name was
    // resolved.
    EXPECT_EQ(sw->spawn.name, "Crate");
    EXPECT_TRUE(sw->spawn);
    // The effects of these actions are checked at the end of the test, once FirePing has run them;
    // until then the door's count is still 3 and Hidden is still off.
    EXPECT_EQ(sw->onPing.actions.size(), 3u);

    Object* hidden = w.Find("Level/Hidden");
    // Find reaches this object although it is inactive, which is how a test or an action can get
    // hold of it to switch it on.
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());

    // The template instance, with its overrides and its own references kept inside it.
    Object* box = w.Find("Box");
    ASSERT_NE(box, nullptr);
    ExpectNear(box->transform().Position(), {1, 2, 3});
    CoreProbe* boxProbe = box->GetComponent<CoreProbe>();
    EXPECT_EQ(boxProbe->label, "box");
    // The instance's count and label come out as the scene's overrides ask, while the references
    // inside the template still have to point into this instance.
    EXPECT_EQ(boxProbe->count, 9);
    EXPECT_EQ(boxProbe->other.Get(), doorProbe) << "overrides name objects of the scene";
    Object* lid = w.Find("Box/Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(boxProbe->target.Get(), lid) << "template paths start at the instance";
    EXPECT_FALSE(lid->ActiveSelf());
    EXPECT_EQ(lid->GetComponent<CoreProbe>()->label, "lid");
    EXPECT_EQ(lid->GetComponent<CoreProbe>()->target.Get(), box);
    // The lid sits one unit above its parent: the box at (1, 2, 3) plus (0, 1, 0) gives (1, 3, 3).
    // Moving the instance therefore has to carry its children along.
    ExpectNear(lid->transform().Position(), {1, 3, 3});

    // The action list calls by name, with the argument, on the named component types.
    sw->FirePing();
    // The count was 3 before the ping. The call on the base type is counted separately in
    // baseCalls, so this shows that operations of a derived and of a registered base type are both
    // found by name.
    EXPECT_EQ(doorProbe->count, 7);
    EXPECT_EQ(doorProbe->baseCalls, 1);
    EXPECT_TRUE(hidden->ActiveSelf());
}

TEST_F(Scenes, LoadingRunsAllCreationHooksThenAllEnableHooksThenStartsInOrder) {
    LoadAlpha();
    // Inactive objects (Hidden, the box's lid) wait for their activation.
    EXPECT_EQ(Journal::Text(),
              "manager.Awake door.Awake switch.Awake box.Awake manager.OnEnable "
              "door.OnEnable switch.OnEnable box.OnEnable");
    // Emptied so that the next text holds just what the first frame adds. Start must not run
    // inside the load; it waits for a Step and then follows the same order as Awake.
    Journal::Clear();
    tw.Step();
    EXPECT_EQ(Journal::Text(), "manager.Start door.Start switch.Start box.Start");
}

TEST_F(Scenes, ANewSceneReplacesTheOldOneButKeepsTheKeptObjects) {
    LoadAlpha();
    tw.Step();
    // Held as Refs because one of the two objects dies in the load; a Ref then tests false, where
    // a raw pointer would dangle.
    Ref<Object> manager = tw.world.Find("Manager");
    Ref<Object> door = tw.world.Find("Level/Door");
    // No scene has index -1, so a listener that is never called can't pass for one that was told
    // about scene 1.
    int loaded = -1;
    // The last argument is the key handed back to Unlisten below. The listener captures a local by
    // reference, and the world belongs to the fixture and outlives this body, so it has to be
    // removed before the test returns.
    tw.world.OnSceneLoaded.Listen([&](int index) { loaded = index; }, 1);
    Journal::Clear();
    std::string err;
    ASSERT_TRUE(tw.world.LoadScene(1, &err)) << err;
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(manager);
    EXPECT_FALSE(door);
    // The two roots are the kept Manager and the one that Beta brings; Level and Box went with the
    // old scene.
    EXPECT_EQ(tw.world.Roots().size(), 2u);
    EXPECT_EQ(tw.world.ActiveSceneName(), "Beta");
    // A kept object passes through the change untouched: no OnDisable, no OnDestroy and no second
    // Awake is written for it.
    EXPECT_EQ(Journal::Text("manager"), "");
    EXPECT_NE(Journal::Text("door").find("door.OnDestroy"), std::string::npos);
    EXPECT_NE(Journal::Text("ground").find("ground.Awake"), std::string::npos);
    tw.world.OnSceneLoaded.Unlisten(1);
}

TEST_F(Scenes, OnlyTopLevelObjectsAreKept) {
    LoadAlpha();
    Object* door = tw.world.Find("Level/Door");
    // The door has Level as its parent, so the request is turned down with a log message and the
    // flag stays false. The caller gets no error value back.
    tw.world.KeepAcrossScenes(door);
    EXPECT_FALSE(door->KeptAcrossScenes());
    EXPECT_TRUE(tw.Logged("Only top-level objects"));
}

TEST_F(Scenes, LoadsAskedForDuringAFrameHappenAtItsEnd) {
    LoadAlpha();
    tw.Step();
    CoreProbe* door = ProbeAt(tw.world, "Level/Door");
    // The raw pointer is good until the frame ends and the scene is replaced; the check after the
    // Step goes through this Ref.
    Ref<CoreProbe> ref = door;
    // Starts as false so that the test also fails if the callback never runs.
    bool stillThere = false;
    door->onUpdate = [&](CoreProbe& self) {
        std::string err;
        // Success here means that the load was accepted. The running scene is still in place when
        // the call returns, and the swap waits until the frame's updates are over.
        EXPECT_TRUE(tw.world.LoadSceneFile(test::CoreData("scenes/Beta.json"), &err)) << err;
        self.speed = 1.f;  // the caller's own object is still alive here
        stillThere = tw.world.Find("Level/Door") != nullptr;
    };
    tw.Step();
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(ref);
    EXPECT_EQ(tw.world.ActiveSceneName(), "Beta");

    // The same by build index, from a routine.
    struct Loader : platform::Component {
        platform::Routine Go() {
            // Suspends the routine so that the load is asked for from inside the next Step and not
            // from StartRoutine, which runs outside a frame.
            co_await platform::NextFrame();
            GetWorld()->LoadScene(0);
            // Touches the routine's own object after the load was asked for. The object must still
            // be alive here, or this line would use freed memory.
            GetObject()->SetName("StillHere");
        }
    };
    auto* l = tw.Make<Loader>("Loader");
    l->StartRoutine(l->Go());
    // One frame does it all: the routine resumes, asks for scene 0 and renames its object, and the
    // end of the same frame swaps the scene.
    tw.Step();
    EXPECT_EQ(tw.world.ActiveSceneName(), "Alpha");
    // The new name can't be found because the loader wasn't marked to be kept, so it was destroyed
    // together with Beta.
    EXPECT_EQ(tw.world.Find("StillHere"), nullptr);
}

TEST_F(Scenes, AsynchronousLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    LoadAlpha();
    auto op = tw.world.LoadSceneAsync(1);
    // Has to be cleared before the frames run, since activation follows soon after progress
    // reaches 0.9.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        tw.Step();
        progress.push_back(op->progress);
    }
    // Progress grows by 0.3 a frame and then stands at 0.9 for as long as activation is held back.
    // The vectors are compared with ==, so the values must be exactly these floats, not merely
    // close.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(tw.world.ActiveSceneName(), "Alpha");
    op->allowSceneActivation = true;
    // A single frame after the permission is enough to activate the scene and finish the
    // operation.
    tw.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_TRUE(op->error.empty());
    EXPECT_EQ(tw.world.ActiveSceneName(), "Beta");
    // Kept objects survive an asynchronous change just as they do a direct one.
    EXPECT_NE(tw.world.Find("Manager"), nullptr);
}

TEST_F(Scenes, ALaterLoadReplacesAPendingOneWhichStillEnds) {
    LoadAlpha();
    auto first = tw.world.LoadSceneAsync(1);
    first->allowSceneActivation = false;
    // Two frames bring the first load to 0.6, so it is still under way when the second is asked
    // for.
    tw.Step(2);
    auto second = tw.world.LoadSceneAsync(0);
    // Whoever waits on the first load goes on; the later one is the one that activates.
    EXPECT_TRUE(first->isDone);
    // An operation that was replaced ends as done with an error and without waiting for a frame.
    // Code that waits for isDone must therefore read error to learn whether its scene was
    // activated.
    EXPECT_FALSE(first->error.empty());
    // Enough frames for the second load: three to reach 0.9, with two to spare for the activation,
    // which nothing holds back.
    tw.Step(5);
    EXPECT_TRUE(second->isDone);
    EXPECT_TRUE(second->error.empty());
    EXPECT_EQ(tw.world.ActiveSceneName(), "Alpha");
    EXPECT_EQ(tw.world.ActiveSceneIndex(), 0);
}

TEST_F(Scenes, AFailedAsynchronousLoadLeavesTheSceneAndReportsTheError) {
    LoadAlpha();
    // Taken before the load so that half-built objects left behind by the failure would show as a
    // higher count.
    const size_t objects = tw.world.ObjectCount();
    // Index 2 is Broken.json, which is in the build list but has a component type that the reader
    // refuses.
    auto op = tw.world.LoadSceneAsync(2);
    tw.Step(4);
    // Failure also ends the operation; isDone alone doesn't mean success. The same text is then
    // available from the world through LoadError.
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(op->error.find("Broken.json: /objects/0/components/0/type"), std::string::npos)
        << op->error;
    EXPECT_EQ(tw.world.LoadError(), op->error);
    EXPECT_EQ(tw.world.ActiveSceneName(), "Alpha");
    EXPECT_EQ(tw.world.ObjectCount(), objects);

    // An index outside the list fails within the call, so the operation is already done before any
    // frame has run.
    auto bad = tw.world.LoadSceneAsync(9);
    EXPECT_TRUE(bad->isDone);
    EXPECT_FALSE(bad->error.empty());
}

TEST_F(Scenes, InstantiateRunsTheHooksInsideTheCallAtThePlacementAsked) {
    LoadAlpha();
    tw.Step();
    Journal::Clear();
    Object* parent = tw.world.Find("Level");
    Object* made =
        tw.world.Instantiate("Crate", {0, 0, 5}, platform::math::Euler(0, 180, 0), parent);
    ASSERT_NE(made, nullptr);
    // Both Awake hooks come before both OnEnable hooks, parent before child. The lid takes part
    // here because the plain template leaves it active; in Alpha the Box instance switches its lid
    // off and it stays silent.
    EXPECT_EQ(Journal::Text(), "crate.Awake crate-lid.Awake crate.OnEnable crate-lid.OnEnable");
    EXPECT_EQ(made->transform().Parent(), &parent->transform());
    // The position asked for is in world space. Level is turned by 90 degrees, so a local reading
    // of (0, 0, 5) would put the object elsewhere.
    ExpectNear(made->transform().Position(), {0, 0, 5});
    // Half a turn about y takes forward from (0, 0, 1) to (0, 0, -1); this rotation too is the
    // world one, not added to the parent's.
    ExpectNear(made->transform().Forward(), {0, 0, -1});
    ExpectNear(made->transform().Find("Lid")->Position(), {0, 1, 5});
    EXPECT_EQ(made->GetComponent<CoreProbe>()->target.Get(),
              made->transform().Find("Lid")->GetObject());

    // Each instance is its own copy.
    Object* again = tw.world.Instantiate("Crate", {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(again, nullptr);
    // Had the template's reference been resolved once and shared, the second crate would point at
    // the first crate's lid.
    EXPECT_NE(again->GetComponent<CoreProbe>()->target.Get(),
              made->transform().Find("Lid")->GetObject());
    EXPECT_EQ(again->transform().Parent(), nullptr);
}

TEST_F(Scenes, ATemplateMarkedToBeKeptIsKeptWhenMadeAtTheTop) {
    LoadAlpha();
    Ref<Object> top = tw.world.Instantiate("Keeper", {0, 0, 0}, {1, 0, 0, 0});
    // The same template under a parent loses the mark, by the rule that just top-level objects are
    // kept. It then dies with Level in the scene change below.
    Ref<Object> below =
        tw.world.Instantiate("Keeper", {0, 0, 0}, {1, 0, 0, 0}, tw.world.Find("Level"));
    ASSERT_TRUE(top && below);
    EXPECT_TRUE(top->KeptAcrossScenes());
    EXPECT_FALSE(below->KeptAcrossScenes());
    ASSERT_TRUE(tw.world.LoadScene(1));
    EXPECT_TRUE(top);
    EXPECT_FALSE(below);
}

TEST_F(Scenes, TemplatesInsideTemplates) {
    // No scene has been loaded in this test; making an instance needs the asset root and the
    // world, not an active scene.
    Object* stack = tw.world.Instantiate("Stack", {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(stack, nullptr);
    CoreProbe* bottom = stack->transform().Find("Bottom")->GetObject()->GetComponent<CoreProbe>();
    CoreProbe* top = stack->transform().Find("Top")->GetObject()->GetComponent<CoreProbe>();
    EXPECT_EQ(bottom->label, "bottom");
    EXPECT_EQ(top->label, "top");
    // A reference from one nested instance to its sibling, set by the enclosing template. The next
    // check is the opposite case: a reference the inner template holds itself stays inside its own
    // instance, so Top finds Top/Lid and not Bottom's lid.
    EXPECT_EQ(top->other.Get(), bottom);
    EXPECT_EQ(top->target.Get(), stack->transform().Find("Top/Lid")->GetObject());

    // A variant: a template whose root is an instance of another, with its own overrides.
    Object* big = tw.world.Instantiate("BigCrate", {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(big, nullptr);
    // The variant's root carries its own name and not that of the template it is built on, while
    // Lid can still be found under its inherited name.
    EXPECT_EQ(big->Name(), "BigCrate");
    EXPECT_FLOAT_EQ(big->transform().LocalScale().x, 2.f);
    CoreProbe* bigProbe = big->GetComponent<CoreProbe>();
    Object* bigLid = big->transform().Find("Lid")->GetObject();
    EXPECT_EQ(bigProbe->label, "big");
    // A reference added by the variant's overrides is resolved inside the variant, so it finds the
    // inherited lid of this instance.
    EXPECT_EQ(bigProbe->other.Get(), bigLid->GetComponent<CoreProbe>());
    EXPECT_EQ(bigLid->GetComponent<CoreProbe>()->label, "big-lid");
}

TEST_F(Scenes, InstantiatingABadTemplateLeavesNothing) {
    const size_t objects = tw.world.ObjectCount();
    // A second measure beside the world's object count: handles are counted statically, so it also
    // shows leftovers that the world itself no longer lists.
    const size_t live = platform::HandleTable::LiveCount();
    // In turn: a file that isn't valid JSON, a template that contains itself, a name with no file,
    // and a name that climbs out of the templates folder towards a scene file. The result is null
    // for all four, and the reasons go to the log.
    for (const char* name : {"Garbled", "Loop", "NoSuchTemplate", "../scenes/Alpha"})
        EXPECT_EQ(tw.world.Instantiate(name, {0, 0, 0}, {1, 0, 0, 0}), nullptr) << name;
    EXPECT_EQ(tw.world.ObjectCount(), objects);
    EXPECT_EQ(platform::HandleTable::LiveCount(), live);
    EXPECT_TRUE(tw.Logged("Garbled.json: line"));
    EXPECT_TRUE(tw.Logged("contains itself"));
    EXPECT_TRUE(tw.Logged("no template named 'NoSuchTemplate'"));
}

TEST_F(Scenes, BuildListErrorsKeepTheListThatWasThere) {
    const std::string dir = test::ScratchDir("core-buildlist");
    // Takes the place of the fixture's root until this test returns. LoadBuildList has no path
    // argument and reads scenes/build.json below the current root.
    test::UseAssetRoot scratch(dir);
    struct Case {
        // Null stands for no file at all. In the last case the text ends after 11 characters, so
        // the error is reported at column 12, just past the end.
        const char* text;
        const char* message;
    } cases[] = {
        {nullptr, "cannot open"},
        {"[\"Alpha.json\"]", "expected {\"scenes\""},
        {"{\"scenes\": [\"A.json\", 3]}", "/scenes/1: expected a file name"},
        {"{\"scenes\": ", "line 1, column 12: broken JSON"},
    };
    for (const Case& c : cases) {
        // Clears the file of the previous case, or of an earlier run, so that the null case really
        // finds nothing to open.
        std::filesystem::remove(dir + "/scenes/build.json");
        if (c.text) test::WriteText(dir + "/scenes/build.json", c.text);
        std::string err;
        EXPECT_FALSE(tw.world.LoadBuildList(&err));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("build.json"), std::string::npos) << err;
        // Still the three names read in SetUp: a failed read must not empty or partly replace the
        // list.
        EXPECT_EQ(tw.world.SceneCountInBuild(), 3);
    }
}

// ---------------------------------------------------------------- bad content

struct BadCase {
    // Also becomes the test's name, with other characters turned into underscores, so no two cases
    // may end up with the same text.
    const char* what;
    // Written as raw strings: a \n inside one is the two-character JSON escape, which becomes a
    // real line break when the file is parsed.
    const char* scene;     // the file's text
    // A value starting with /objects must follow the file name directly; other values may stand
    // anywhere in the message. In the first case the second comma is the 27th character, hence
    // column 27.
    const char* where;     // the JSON path (or line) in the message
    const char* expected;  // what the message says was expected
};

// Numbers fail at different limits, each with its own message: 3000000000 is whole but above the
// 32-bit maximum 2147483647, 1e39 fits a double but not a float (about 3.4e38), and 1e999 is
// beyond a double (about 1.8e308). An error inside a template names the template's file and a path
// within it, as the Overflow case shows.
const BadCase kBadCases[] = {
    {"broken JSON", R"({"objects": [{"name": "A",, }]})", "line 1, column 27", "broken JSON"},
    {"not a scene", R"([1, 2])", ": /: ", R"(expected {"name": ..., "objects": [...]})"},
    {"unknown top-level key", R"({"objects": [], "colour": 1})", "/colour",
     "expected one of name, objects"},
    {"scene name not text", R"({"name": 5, "objects": []})", "/name", "expected a string"},
    {"object not an object", R"({"objects": [3]})", "/objects/0", "expected an object"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
     "expected one of name, tag, layer"},
    {"unknown key with a line break", R"({"objects": [{"name": "A", "col\nour": 1}]})",
     "/objects/0/col\\nour", "expected one of name, tag, layer"},
    {"unknown field with a line break",
     R"({"objects": [{"components": [{"type": "CoreProbe", "stats": {"h\np": 1}}]}]})",
     "/objects/0/components/0/stats/h\\np", "expected one of the fields"},
    {"unknown layer", R"({"objects": [{"layer": "Nope"}]})", "/objects/0/layer",
     "expected a layer name or number 0-31"},
    {"active not a flag", R"({"objects": [{"active": 1}]})", "/objects/0/active",
     "expected true or false"},
    {"position too short", R"({"objects": [{"position": [1, 2]}]})", "/objects/0/position",
     "expected an array of 3 numbers"},
    {"bad child", R"({"objects": [{"children": [{"name": 1}]}]})", "/objects/0/children/0/name",
     "expected a string"},
    {"component without type", R"({"objects": [{"components": [{"count": 1}]}]})",
     "/objects/0/components/0", "expected a component {\"type\""},
    {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type", "expected a component type, but 'Nope' is unknown"},
    {"unknown field", R"({"objects": [{"components": [{"type": "CoreProbe", "nope": 1}]}]})",
     "/objects/0/components/0/nope", "expected a field of CoreProbe"},
    {"enabled not a flag",
     R"({"objects": [{"components": [{"type": "CoreProbe", "enabled": "yes"}]}]})",
     "/objects/0/components/0/enabled", "expected true or false"},
    {"text for an integer",
     R"({"objects": [{"components": [{"type": "CoreProbe", "count": "three"}]}]})",
     "/objects/0/components/0/count", "expected an integer, got \"three\""},
    {"fraction for an integer",
     R"({"objects": [{"components": [{"type": "CoreProbe", "count": 2.5}]}]})",
     "/objects/0/components/0/count", "expected an integer, got 2.5"},
    {"huge number for an integer",
     R"({"objects": [{"components": [{"type": "CoreProbe", "count": 1e30}]}]})",
     "/objects/0/components/0/count", "expected an integer"},
    {"integer out of range",
     R"({"objects": [{"components": [{"type": "CoreProbe", "count": 3000000000}]}]})",
     "/objects/0/components/0/count", "expected a 32-bit integer"},
    // Numbers a double or a float cannot hold are bad content, never a crash.
    {"number beyond a double",
     R"({"objects": [{"components": [{"type": "CoreProbe", "speed": 1e999}]}]})",
     "/objects/0/components/0/speed", "expected a number within range, got 1e999"},
    {"negative number beyond a double in a list",
     R"({"objects": [{"name": "A"}, {"components": [{"type": "CoreProbe", "numbers": [1, -1e999]}]}]})",
     "/objects/1/components/0/numbers/1", "expected a number within range, got -1e999"},
    {"number beyond a double in a position", R"({"objects": [{"position": [1, 2, 1e400]}]})",
     "/objects/0/position/2", "expected a number within range"},
    {"number beyond a double in a template", R"({"objects": [{"template": "Overflow"}]})",
     "Overflow.json: /position/1", "expected a number within range, got -1e999"},
    {"number beyond a float",
     R"({"objects": [{"components": [{"type": "CoreProbe", "speed": 1e39}]}]})",
     "/objects/0/components/0/speed", "expected a number within the float range"},
    {"number beyond a float in a vector", R"({"objects": [{"scale": [1, -4e38, 1]}]})",
     "/objects/0/scale", "expected an array of 3 numbers"},
    {"number beyond a float as an argument",
     R"({"objects": [{"components": [{"type": "CoreProbe", "arg": 1e300}]}]})",
     "/objects/0/components/0/arg", "expected a number within the float range"},
    {"text for a number",
     R"({"objects": [{"components": [{"type": "CoreProbe", "speed": "fast"}]}]})",
     "/objects/0/components/0/speed", "expected a number"},
    {"number for a flag", R"({"objects": [{"components": [{"type": "CoreProbe", "flag": 1}]}]})",
     "/objects/0/components/0/flag", "expected true or false"},
    {"number for text", R"({"objects": [{"components": [{"type": "CoreProbe", "label": 1}]}]})",
     "/objects/0/components/0/label", "expected a string"},
    {"bad colour", R"({"objects": [{"components": [{"type": "CoreProbe", "tint": "#12345z"}]}]})",
     "/objects/0/components/0/tint", "expected a colour"},
    {"bad rotation", R"({"objects": [{"components": [{"type": "CoreProbe", "turn": [1, 2]}]}]})",
     "/objects/0/components/0/turn", "expected Euler angles"},
    {"unknown enum member",
     R"({"objects": [{"components": [{"type": "CoreProbe", "mode": "Fly"}]}]})",
     "/objects/0/components/0/mode", "expected an enumeration member name or number"},
    {"bad list element",
     R"({"objects": [{"components": [{"type": "CoreProbe", "numbers": [1, "x"]}]}]})",
     "/objects/0/components/0/numbers/1", "expected an integer"},
    {"record with an unknown field",
     R"({"objects": [{"components": [{"type": "CoreProbe", "stats": {"hq": 1}}]}]})",
     "/objects/0/components/0/stats/hq", "expected one of the fields [hp, speed, tags]"},
    {"bad record field",
     R"({"objects": [{"components": [{"type": "CoreProbe", "stats": {"tags": [1]}}]}]})",
     "/objects/0/components/0/stats/tags/0", "expected a string"},
    {"bad argument value", R"({"objects": [{"components": [{"type": "CoreProbe", "arg": [1]}]}]})",
     "/objects/0/components/0/arg", "expected a number, string, bool"},
    {"reference to nothing",
     R"({"objects": [{"components": [{"type": "CoreProbe", "target": "Nowhere"}]}]})",
     "/objects/0/components/0/target",
     "expected the path of an object of this scene, but nothing is at \"Nowhere\""},
    {"reference of the wrong kind",
     R"({"objects": [{"components": [{"type": "CoreProbe", "target": 4}]}]})",
     "/objects/0/components/0/target", "expected an object path or null"},
    {"component reference to an object without it",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "other": "B"}]}, {"name": "B"}]})",
     "/objects/0/components/0/other",
     "expected an object with a CoreProbe component, but 'B' has none"},
    {"reference in a list",
     R"({"objects": [{"components": [{"type": "CoreProbe", "targets": ["Nowhere"]}]}]})",
     "/objects/0/components/0/targets/0", "nothing is at \"Nowhere\""},
    {"missing template", R"({"objects": [{"template": "NoSuch"}]})", "/objects/0/template",
     "expected a template name, but there is no template named 'NoSuch'"},
    {"template name not text", R"({"objects": [{"template": 1}]})", "/objects/0/template",
     "expected a template name"},
    {"missing template in a field",
     R"({"objects": [{"components": [{"type": "CoreProbe", "spawn": "NoSuch"}]}]})",
     "/objects/0/components/0/spawn",
     "expected the name of a template in assets/templates/, but there is no 'NoSuch'"},
    {"broken template", R"({"objects": [{"template": "Garbled"}]})", "Garbled.json: line",
     "broken JSON"},
    {"template containing itself", R"({"objects": [{"template": "Loop"}]})", "/children/0/template",
     "template 'Loop' contains itself"},
    {"overrides without a template", R"({"objects": [{"overrides": {}}]})", "/objects/0/overrides",
     "expected overrides only on a template instance"},
    {"override of a path not in the template",
     R"({"objects": [{"template": "Crate", "overrides": {"Nope:CoreProbe": {}}}]})",
     "/objects/0/overrides/Nope:CoreProbe",
     "expected a path inside the template, but 'Nope' is not there"},
    {"override of a component not in the template",
     R"({"objects": [{"template": "Crate", "overrides": {"Lid:CoreQuiet": {}}}]})",
     "/objects/0/overrides/Lid:CoreQuiet",
     "expected a component of the template, but 'Crate/Lid' has no CoreQuiet"},
    {"override with an unknown field",
     R"({"objects": [{"template": "Crate", "overrides": {"CoreProbe": {"nope": 1}}}]})",
     "/objects/0/overrides/CoreProbe/nope", "expected a field of CoreProbe"},
    {"override of an object with a bad key",
     R"({"objects": [{"template": "Crate", "overrides": {"Lid": {"colour": 1}}}]})",
     "/objects/0/overrides/Lid/colour", "expected one of active, position"},
    {"action without a call",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "A"}]}]}]})",
     "/objects/0/components/0/onPing/0", "expected an action"},
    {"action with an unknown key",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "A", "call": "Ping", "when": 1}]}]}]})",
     "/objects/0/components/0/onPing/0/when", "expected one of target, component, call, arg"},
    {"action on nothing",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "B", "call": "Ping"}]}]}]})",
     "/objects/0/components/0/onPing/0/target", "nothing is at \"B\""},
    {"action on a null target",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": null, "call": "Ping"}]}]}]})",
     "/objects/0/components/0/onPing/0/target", "expected the path of an object"},
    {"action with an unknown operation",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "A", "call": "Fly"}]}]}]})",
     "/objects/0/components/0/onPing/0/call", "expected an operation of 'A', but it has no 'Fly'"},
    {"action on a component type the target lacks",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "A", "component": "CoreQuiet", "call": "Ping"}]}]}]})",
     "/objects/0/components/0/onPing/0/call", "it has no 'Ping' on a CoreQuiet"},
    {"action with the wrong argument",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "A", "call": "SetCount", "arg": "x"}]}]}]})",
     "/objects/0/components/0/onPing/0/arg", "expected an integer for 'SetCount'"},
    {"action missing its argument",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "A", "call": "SetFlag"}]}]}]})",
     "/objects/0/components/0/onPing/0/arg", "expected true or false for 'SetFlag'"},
    {"action with an argument it does not take",
     R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "onPing": [{"target": "A", "call": "Ping", "arg": 1}]}]}]})",
     "/objects/0/components/0/onPing/0/arg", "expected no argument for 'Ping'"},
    {"late failure after good objects",
     R"({"objects": [{"name": "Good", "components": [{"type": "CoreProbe"}], "children": [{"name": "Kid"}]},
                     {"name": "Bad", "components": [{"type": "CoreProbe", "count": false}]}]})",
     "/objects/1/components/0/count", "expected an integer"},
};

// Takes the parameter interface alone because Scenes is already a test class; TestWithParam would
// bring in a second Test base.
class BadContent : public Scenes, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, IsRefusedWithOneMessageAndTheRunningSceneStays) {
    const BadCase& c = GetParam();
    LoadAlpha();
    // Lets the Start hooks of Alpha run before the journal is cleared, so that anything found
    // there afterwards comes from the refused load.
    tw.Step();
    Journal::Clear();
    const size_t objects = tw.world.ObjectCount();
    const size_t live = platform::HandleTable::LiveCount();
    const std::string file = test::ScratchDir("core-bad") + "/Bad.json";
    test::WriteText(file, c.scene);

    std::string err;
    EXPECT_FALSE(tw.world.LoadSceneFile(file, &err)) << c.what;
    EXPECT_NE(err.find(c.where), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    // Keys are quoted in the message, and some cases have a line break in a key; it has to appear
    // escaped or the message would split in two.
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
    // rfind with position 0 tests for a prefix. Such messages must begin exactly like "Bad.json:
    // /objects/0/layer" with the full file path in front; syntax errors, top-level keys and errors
    // inside templates take the looser check.
    if (std::string(c.where).rfind("/objects", 0) == 0)
        EXPECT_EQ(err.rfind(file + ": " + c.where, 0), 0u) << "file, then JSON path: " << err;
    else
        EXPECT_NE(err.find(".json"), std::string::npos) << "names the file: " << err;

    // Matters most for the case where the first object and its child are good and the second
    // object fails: nothing of the good part may remain.
    EXPECT_EQ(tw.world.ObjectCount(), objects);
    EXPECT_EQ(platform::HandleTable::LiveCount(), live);
    EXPECT_EQ(tw.world.ActiveSceneName(), "Alpha");
    EXPECT_EQ(Journal::Text(), "") << "no hook ran, old or new";
    // The old scene must still be able to run a frame after the refusal.
    tw.Step();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadContent, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             // Test names may hold letters, digits and underscores, so "broken
                             // JSON" becomes "broken_JSON". The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string n;
                             for (const char* p = info.param.what; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(Scenes, AMissingSceneFileIsAnError) {
    std::string err;
    // A file that can't be opened is reported like bad content, by a false result and a message
    // that names the file.
    EXPECT_FALSE(tw.world.LoadSceneFile(test::CoreData("scenes/Nope.json"), &err));
    EXPECT_NE(err.find("Nope.json: cannot open"), std::string::npos) << err;
}

}  // namespace
