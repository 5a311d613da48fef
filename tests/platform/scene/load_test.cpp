// A scene built in shares over several calls (as a load's frames do), and the frame that
// swaps scenes: the same scene as one build makes, bad content refused the same way with
// nothing left, a share-limited load that spreads over more frames, and old objects gone for
// everyone at the swap while their memory is freed afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Probes.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "support/CoreTestData.h"
#include "support/TestWorld.h"

namespace {

using coretest::CoreProbe;
using coretest::Journal;
using platform::Object;
using platform::Ref;
using platform::SceneAsset;
using platform::SceneBuild;

// `groups` top-level objects, each a Stack of two crates (templates inside templates) and a
// probe pointing at the last group, which is built after it.
std::string GroupsScene(int groups, const std::string& last = "") {
    // Group i has the name "Gi", x = i, label "gi" and count i, so a mixed-up object shows in the
    // fingerprint. Every target names the last group, so the references of earlier groups cannot
    // be resolved while their own object is being made.
    std::string s = R"({"name": "Groups", "objects": [)";
    for (int i = 0; i < groups; ++i) {
        if (i) s += ",";
        s += R"({"name": "G)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
             R"(, 0, 0], "components": [{"type": "CoreProbe", "label": "g)" + std::to_string(i) +
             R"(", "count": )" + std::to_string(i) + R"(, "target": "/G)" +
             std::to_string(groups - 1) +
             R"(/Stack/Top/Lid"}], "children": [{"template": "Stack"}]})";
    }
    // `last` is raw JSON for one more object, placed after the groups. With 8 groups, numbered 0
    // to 7, it becomes /objects/8. The comma assumes at least one group.
    if (!last.empty()) s += "," + last;
    return s + "]}";
}

// Every object below the roots: its path, x, and its probe's label, count and target.
std::string Fingerprint(const std::vector<Object*>& roots) {
    std::string out;
    // Walks depth first with its own stack. Roots and children are pushed in reverse, so the first
    // is popped first and the text follows scene order. Two equal fingerprints therefore also mean
    // the same order of siblings.
    std::vector<Object*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        out += o->Path() + " " + std::to_string(o->transform().LocalPosition().x);
        // Objects without a probe show only path and x. An empty reference is written as "-", and
        // a set one as the path it leads to, so scenes at different addresses can be compared.
        if (auto* p = o->GetComponent<CoreProbe>())
            out += " " + p->label + " " + std::to_string(p->count) + " " +
                   (p->target ? p->target->Path() : "-") + " " +
                   (p->other ? p->other->GetObject()->Path() : "-");
        out += "\n";
        const auto& children = o->transform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->GetObject());
    }
    return out;
}

class SceneShares : public ::testing::Test {
protected:
    // Declared before the world, so the asset root is in place when the world is made and remains
    // until after it is destroyed.
    test::UseAssetRoot root{test::CoreData()};
    test::TestWorld tw;

    std::shared_ptr<SceneAsset> Parse(const std::string& text) {
        std::string err;
        auto asset = SceneAsset::Parse(text, "Groups.json", &err);
        EXPECT_TRUE(asset) << err;
        return asset;
    }
    // For roots a test has received from a build. They never become the active scene here, so the
    // test has to give them back itself.
    void Discard(const std::vector<Object*>& roots) {
        for (Object* r : roots) tw.world.DiscardBuilt(r);
    }
};

TEST_F(SceneShares, ASceneBuiltInSharesIsTheSceneBuiltInOneGo) {
    auto asset = Parse(GroupsScene(12));
    std::vector<Object*> whole;
    std::string err;
    ASSERT_TRUE(platform::BuildScene(tw.world, *asset, &whole, &err)) << err;
    // Taken as text before the objects are discarded, since nothing of this build is left to
    // compare with later.
    const std::string expected = Fingerprint(whole);
    Discard(whole);
    // Two spot checks on the reference build, as equal fingerprints would prove little if both
    // builds lost the same data. G3 stands at x = 3 with count 3 and points into the last group;
    // the crate inside G11's template has both its references set.
    EXPECT_NE(expected.find("G3 3.000000 g3 3 G11/Stack/Top/Lid -"), std::string::npos) << expected;
    EXPECT_NE(expected.find("G11/Stack/Top 0.000000 top 1 G11/Stack/Top/Lid G11/Stack/Bottom"),
              std::string::npos)
        << expected;

    const size_t estimate = platform::PreloadTemplates(*asset);
    // From the finest split, one point a call, up to everything in a single call.
    for (size_t share : {size_t{1}, size_t{9}, size_t{100}, SceneBuild::kAll}) {
        SceneBuild build(tw.world, *asset);
        int calls = 0;
        // The limit on calls makes a build that never finishes fail the checks below instead of
        // hanging the test.
        while (!build.Finished() && calls < 10000) {
            ASSERT_TRUE(build.Advance(share)) << build.Error();
            ++calls;
        }
        // The points done must equal the estimate whatever the share size, so splitting the work
        // neither skips nor counts twice.
        EXPECT_EQ(build.PointsDone(), estimate) << share;
        // The unlimited share is left out, since it may finish in its first call.
        if (share <= 100) {
            EXPECT_GT(calls, 3) << share;
        }
        // Take hands the roots to the test, which must discard them before the next share size
        // builds the same scene again.
        std::vector<Object*> roots = build.Take();
        EXPECT_EQ(Fingerprint(roots), expected) << "share " << share;
        Discard(roots);
    }
}

TEST_F(SceneShares, BadContentLateInTheSceneFailsInSharesAsInOneGoAndLeavesNothing) {
    struct Case {
        const char* what;
        std::string last;
        // The place in the file, without the rest of the wording. The comparison of the two builds
        // further down then requires their full messages to be equal.
        const char* error;  // the part of the message both builds give
    };
    const Case cases[] = {
        {"unknown type", R"({"name": "Bad", "components": [{"type": "NoSuchThing"}]})",
         "/objects/8/components/0/type"},
        {"bad field", R"({"name": "Bad", "components": [{"type": "CoreProbe", "count": "x"}]})",
         "/objects/8/components/0/count"},
        {"missing template", R"({"name": "Bad", "template": "NoSuchTemplate"})",
         "/objects/8/template"},
        {"dangling path",
         R"({"name": "Bad", "components": [{"type": "CoreProbe", "target": "/Nope"}]})",
         "/objects/8/components/0/target"},
    };
    for (const Case& c : cases) {
        auto asset = Parse(GroupsScene(8, c.last));
        // Both counts are taken before the first build, so they also catch anything left behind by
        // the build in one go.
        const size_t objects = tw.world.ObjectCount();
        const size_t live = platform::HandleTable::LiveCount();
        std::vector<Object*> roots;
        std::string whole;
        ASSERT_FALSE(platform::BuildScene(tw.world, *asset, &roots, &whole)) << c.what;
        EXPECT_NE(whole.find(c.error), std::string::npos) << c.what << ": " << whole;

        SceneBuild build(tw.world, *asset);
        bool ok = true;
        // Stops at the first failing share. Seven points a call lets the eight good groups be
        // built over several calls before the bad object is reached.
        for (int calls = 0; ok && !build.Finished() && calls < 10000; ++calls)
            ok = build.Advance(7);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(build.Error(), whole) << c.what;
        EXPECT_FALSE(build.Advance(7)) << c.what;  // stays failed
        EXPECT_TRUE(build.Take().empty()) << c.what;
        // The SceneBuild is still in scope here, so the clean-up has to happen at the failure and
        // not wait for its destructor.
        EXPECT_EQ(tw.world.ObjectCount(), objects) << c.what;
        EXPECT_EQ(platform::HandleTable::LiveCount(), live) << c.what;
    }
}

TEST_F(SceneShares, ABuildDroppedHalfWayFreesWhatItMade) {
    auto asset = Parse(GroupsScene(10));
    const size_t objects = tw.world.ObjectCount();
    const size_t live = platform::HandleTable::LiveCount();
    // At 5 points a call these stop after 5, 100 and 300 points, all short of the end, as the
    // check on Finished confirms.
    for (int shares : {1, 20, 60}) {  // in the objects' part, and in the fields' part
        {
            // Lives in its own scope and its roots are never taken, so leaving the scope is what
            // has to free the objects made so far.
            SceneBuild build(tw.world, *asset);
            for (int i = 0; i < shares; ++i) ASSERT_TRUE(build.Advance(5));
            EXPECT_FALSE(build.Finished());
            EXPECT_GT(tw.world.ObjectCount(), objects);
        }
        EXPECT_EQ(tw.world.ObjectCount(), objects) << shares;
        EXPECT_EQ(platform::HandleTable::LiveCount(), live) << shares;
    }
}

// Counts how many are alive, and whether its destroy hook ran before it was freed.
class FreedWatch : public platform::Component {
public:
    // Shared by all worlds in the program, so tests compare it with a value noted beforehand and
    // not with zero.
    static inline int alive = 0;
    // Once false it stays false, so a test sets it to true before relying on it. An instance that
    // never woke gets no destroy hook and would clear it too.
    static inline bool freedAfterHooks = true;
    FreedWatch() { ++alive; }
    ~FreedWatch() override {
        --alive;
        if (!destroyed) freedAfterHooks = false;
    }
    void OnDestroy() override { destroyed = true; }
    bool destroyed = false;
};

// Writes, in its Awake, the labels of every probe the world can find.
class LookAround : public platform::Component {
public:
    // Holds what the latest Awake saw, as each one clears the list first. It is static so that it
    // can be read without finding the component.
    static inline std::vector<std::string> seen;
    void Awake() override {
        seen.clear();
        for (CoreProbe* p : GetWorld()->FindObjectsOfType<CoreProbe>(true))
            seen.push_back(p->label);
    }
};

}  // namespace

RAILSHOT_COMPONENT(FreedWatch) {}
RAILSHOT_COMPONENT(LookAround) {}

namespace {

// A content folder of its own: Old, New and a scene too big for a load's usual frames.
class LoadFrames : public ::testing::Test {
protected:
    // Writes the content and returns its path. The process id in the name keeps test programs
    // running side by side out of each other's files. Tests within one process reuse the same
    // path, each writing it anew after the previous one removed it.
    static std::string Folder() {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("railshot_load_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        auto write = [&](const std::string& name, const std::string& text) {
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before anything reads it.
            std::ofstream(dir / "scenes" / name) << text;
        };
        // The order here gives the numbers used by the tests: 0 is Old, 1 is New, 2 is Big and 3
        // is Uses.
        write("build.json", R"({"scenes": ["Old.json", "New.json", "Big.json", "Uses.json"]})");
        write("Uses.json", R"({"name": "Uses", "objects": [{"template": "Part"}]})");
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "templates" / "Part.json")
            << R"({"name": "Part", "components": [{"type": "CoreProbe", "label": "part"}]})";
        write("Old.json", R"({"name": "Old", "objects": [
            {"name": "A", "components": [{"type": "CoreProbe", "label": "old-a"}],
             "children": [{"name": "B", "components": [{"type": "CoreProbe", "label": "old-b"}]}]}]})");
        // LookAround stands before the probe on the same object, yet its Awake is expected to find
        // that probe. All components must therefore exist before the first one wakes.
        write("New.json", R"({"name": "New", "objects": [
            {"name": "N", "components": [{"type": "LookAround"}, {"type": "CoreProbe", "label": "new"}]}]})");
        std::string big = R"({"name": "Big", "objects": [)";
        for (int i = 0; i < 8000; ++i)
            big += std::string(i ? "," : "") +
                   R"({"name": "O", "components": [{"type": "CoreQuiet", "value": )" +
                   std::to_string(i) + "}]}";
        write("Big.json", big + "]}");
        return dir.string();
    }
    // Must come before the world: its initializer writes the files and sets the root the world
    // then loads from.
    test::UseAssetRoot root{Folder()};
    test::TestWorld tw;
    // Every test begins with Old active and one frame run, so the old scene's hooks up to Start
    // have already happened.
    void SetUp() override {
        Journal::Clear();
        std::string err;
        ASSERT_TRUE(tw.world.LoadBuildList(&err)) << err;
        ASSERT_TRUE(tw.world.LoadScene(0, &err)) << err;
        tw.Step();
    }
    // Runs before the fixture's members are destroyed, so the asset root still names the test's
    // folder. With the error code a failed removal does not throw.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(platform::Assets::Root(), ec);
    }
};

// A preloaded scene's templates are read: its load needs their files no more.
TEST_F(LoadFrames, APreloadedSceneLoadsFromTheTemplatesItRead) {
    // Empties what earlier tests may have cached, so the preload below has to read Part.json
    // itself.
    platform::TemplateAsset::ClearCache();
    // The build list has four scenes, 0 to 3, so this number is refused.
    EXPECT_FALSE(tw.world.PreloadScene(9));
    ASSERT_TRUE(tw.world.PreloadScene(3));
    EXPECT_EQ(tw.world.ActiveSceneName(), "Old");  // nothing else happens
    // With the file gone, the load can succeed only from the template the preload kept.
    std::filesystem::remove(std::filesystem::path(platform::Assets::Root()) / "templates" /
                            "Part.json");
    std::string err;
    ASSERT_TRUE(tw.world.LoadScene(3, &err)) << err;
    EXPECT_NE(tw.world.Find("Part"), nullptr);
    // Keeps the template of this test's folder from being found by later tests.
    platform::TemplateAsset::ClearCache();
}

TEST_F(LoadFrames, ASceneTooBigForThreeFramesTakesMoreWithRisingProgress) {
    auto op = tw.world.LoadSceneAsync(2);
    // Holds the finished load at 0.9 instead of swapping, so the loop can watch the progress and
    // the checks after it can look at a scene that is built but not yet active.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    while ((progress.empty() || progress.back() < 0.9f) && progress.size() < 40) {
        tw.Step();
        progress.push_back(op->progress);
        ASSERT_TRUE(op->error.empty()) << op->error;
    }
    EXPECT_GT(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The first two frames advance as a three-frame load would, 0.9 / 3 = 0.3 each. Only then does
    // the extra work show, as further frames before 0.9.
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    EXPECT_LT(progress[progress.size() - 2], 0.9f);
    tw.Step(3);  // held back
    EXPECT_EQ(tw.world.ActiveSceneName(), "Old");
    // The 8000 objects exist by now, but searches of the world must not find them before the swap.
    EXPECT_EQ(tw.world.FindObjectOfType<coretest::CoreQuiet>(true), nullptr);
    op->allowSceneActivation = true;
    tw.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(tw.world.ActiveSceneName(), "Big");
    EXPECT_EQ(tw.world.Roots().size(), 8000u);
}

TEST_F(LoadFrames, AtTheSwapTheOldSceneIsGoneForEveryoneAndItsMemoryFollows) {
    Object* a = tw.world.Find("A");
    ASSERT_NE(a, nullptr);
    Ref<Object> oldA = a;
    Ref<Object> oldB = tw.world.Find("A/B");
    a->AddComponent<FreedWatch>();
    FreedWatch::freedAfterHooks = true;
    // Counts frames from a routine that never ends by itself, to show that the old scene's
    // routines go on during the load.
    struct Ticker : platform::Component {
        int ticks = 0;
        platform::Routine Tick() {
            for (;;) {
                ++ticks;
                co_await platform::NextFrame();
            }
        }
    };
    auto* ticker = a->AddComponent<Ticker>();
    ticker->StartRoutine(ticker->Tick());
    // Includes the watch just added to A, so freeing the old scene must bring the count to one
    // less.
    const int alive = FreedWatch::alive;

    auto op = tw.world.LoadSceneAsync(1);
    // Three frames build the new scene; the swap belongs to the fourth, which gets its own Step so
    // that the state on both sides of it can be checked.
    tw.Step(3);
    ASSERT_FALSE(op->isDone);
    const int ticksBefore = ticker->ticks;
    EXPECT_GT(ticksBefore, 0);  // the old scene runs on while the new one is built aside
    EXPECT_EQ(tw.world.FindObjectOfType<LookAround>(true), nullptr);
    Journal::Clear();
    // The new scene's objects are already built and counted here, so a lower number after the swap
    // can come only from the old ones.
    const size_t live = platform::HandleTable::LiveCount();
    tw.Step();  // the swap
    ASSERT_TRUE(op->isDone);
    // The old scene is disabled as a whole, then destroyed as a whole, parents first, before
    // anything in the new scene wakes.
    EXPECT_EQ(Journal::Text(),
              "old-a.OnDisable old-b.OnDisable old-a.OnDestroy old-b.OnDestroy new.Awake "
              "new.OnEnable");
    // Even the first Awake of the new scene finds no probe of the old one, although the old memory
    // may not have been freed yet.
    EXPECT_EQ(LookAround::seen, (std::vector<std::string>{"new"}));
    EXPECT_FALSE(oldA);
    EXPECT_FALSE(oldB);
    EXPECT_LT(platform::HandleTable::LiveCount(), live);
    EXPECT_EQ(tw.world.FindObjectsOfType<CoreProbe>(true).size(), 1u);
    EXPECT_EQ(tw.world.Find("A"), nullptr);
    tw.Step(2);
    // Checked two frames after the swap and not at once, because the freeing is allowed to follow
    // later. The journal below shows that it runs no hook a second time.
    EXPECT_EQ(FreedWatch::alive, alive - 1);
    EXPECT_TRUE(FreedWatch::freedAfterHooks);
    EXPECT_EQ(Journal::Text("old"),
              "old-a.OnDisable old-b.OnDisable old-a.OnDestroy old-b.OnDestroy");
}

TEST_F(LoadFrames, ALoadOutsideAFrameFreesAtOnceAndAWorldEndingAfterASwapFreesTheRest) {
    const int alive = FreedWatch::alive;
    {
        platform::World w;
        std::string err;
        ASSERT_TRUE(w.LoadBuildList(&err)) << err;
        ASSERT_TRUE(w.LoadScene(0, &err)) << err;
        w.Find("A")->AddComponent<FreedWatch>();
        ASSERT_TRUE(w.LoadScene(1, &err)) << err;  // no frame to spare it for
        EXPECT_EQ(FreedWatch::alive, alive);

        // Loads Old again for a fresh A, as the previous one went with the load before.
        ASSERT_TRUE(w.LoadScene(0, &err)) << err;
        w.Find("A")->AddComponent<FreedWatch>();
        auto op = w.LoadSceneAsync(1);
        // Stops at the very frame of the swap, with no further frames to free the old scene in.
        // Whatever is still waiting must be freed by the world's destructor, which the last check
        // confirms.
        for (int i = 0; i < 10 && !op->isDone; ++i) w.Step(1.f / 60.f);
        ASSERT_TRUE(op->isDone);
        EXPECT_EQ(w.Find("A"), nullptr);
    }
    EXPECT_EQ(FreedWatch::alive, alive);
}

}  // namespace
