/*
 * Checks how animator controllers and timelines are read from JSON, loaded by name and validated
 * against a scene. The first tests hand text straight to the parsers and compare the error they
 * return. The fixture tests go the longer way: they write a scene into a scratch folder, load it
 * into a test world, then either let it play or run a content check over it. The asset root and
 * the two asset caches are shared by the whole process, so a test that changes them must have them
 * put back before the next one runs.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "AnimProbe.h"
#include "AnimTestAssets.h"
#include "platform/anim/Animator.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/ContentCheck.h"
#include "platform/storage/Assets.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// One broken document and the error it must give. The message leaves out the file name, because
// the loops put "bad.json: " in front of it.
struct BadFile {
    const char* json;
    const char* message;  // the whole error after "<file>: "
};

// The expected text opens with the path of the offending element, with array indexes counted from
// 0. In the case with keys [[0, [1, 1]]] the path ends in "/keys/0/1": key 0, then its element 1,
// which is the value, since a key is [time, value]. The rest of the message is compared too, so
// rewording an error, or changing the order in which it lists the allowed fields, means changing
// this table.
TEST(AnimationAssets, BrokenControllersSayWhereAndWhat) {
    // Besides wrong types the table covers rules between fields: an event at 1.5 s in a state of
    // length 1, a "speedParameter" or condition that names no declared parameter, a transition to
    // an undeclared state, and a mode that does not suit the parameter's type. Give a new case a
    // single mistake, because only one error text is compared and a second mistake would make the
    // result depend on the order of the parser's checks.
    const BadFile cases[] = {
        {R"({"states": [{"name": "A"}], "extra": 1})",
         "/extra: expected one of the fields [parameters, states, transitions, defaultState, "
         "writeDefaults] (unknown field)"},
        {R"({"states": []})", "/states: expected at least one state"},
        {R"({"parameters": [{"name": "P", "type": "flag"}], "states": [{"name": "A"}]})",
         "/parameters/0/type: expected one of trigger, bool, float, int, got \"flag\""},
        {R"({"parameters": [{"name": "P", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "/parameters/0/default: expected an integer, got 1.5"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "/states/1/name: expected a state name used once, but 'A' comes twice"},
        {R"({"states": [{"name": "A", "length": 0}]})",
         "/states/0/length: expected a length of at least 0.001 seconds"},
        {R"({"states": [{"name": "A", "speedParameter": "S"}]})",
         "/states/0/speedParameter: expected the name of a float parameter, but there is none "
         "called 'S'"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "call": "X"}]}]})",
         "/states/0/events/0/time: expected a time within the state's length of 1.000000 s"},
        {R"({"states": [{"name": "A", "events": [{"time": 0.5, "normalizedTime": 0.5, "call": "X"}]}]})",
         "/states/0/events/0: expected either a \"time\" or a \"normalizedTime\" of at least 0"},
        {R"({"states": [{"name": "A", "events": [{"time": 0.5, "call": "X", "arg": [1]}]}]})",
         "/states/0/events/0/arg: expected an argument that is a number, a string, true or false, "
         "or null, got [1]"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "colour", "keys": [[0, [1, 1, 1]]]}]}]})",
         "/states/0/tracks/0/property: expected one of position, rotation, scale, got \"colour\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "scale", "keys": [[1, [1, 1, 1]], [0, [2, 2, 2]]]}]}]})",
         "/states/0/tracks/0/keys/1: expected keys in time order (this key comes before the one "
         "above it)"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]}]})",
         "/states/0/tracks/0/keys/0/1: expected an array of 3 numbers, got [1,1]"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "/transitions/0/to: expected a state name, but there is no state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0: expected at least one condition (or an exit time) for the transition"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "F", "mode": "equals"}]}]})",
         "/transitions/0/conditions/0/mode: expected greater or less for the float parameter 'F', "
         "got \"equals\""},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "U", "mode": "if"}]}]})",
         "/transitions/0/conditions/0/parameter: expected a parameter name, but there is no "
         "parameter 'U'"},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})",
         "/defaultState: expected a state name, but there is no state 'Z'"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so that a message left by the case before cannot pass for
        // this one.
        std::string err;
        EXPECT_FALSE(AnimatorController::Parse(c.json, "bad.json", &err)) << c.json;
        // The name given as the second argument of Parse comes back as the prefix of the error.
        // The JSON itself is printed on failure, since the loop does not otherwise tell which case
        // went wrong.
        EXPECT_EQ(err, std::string("bad.json: ") + c.message) << c.json;
    }
    std::string err;
    // Text that is not valid JSON has no element to point at, so the error gives a line and column
    // instead. The stray comma before the closing brace stands on the third line of this string.
    EXPECT_FALSE(AnimatorController::Parse("{\n  \"states\": [\n    {\"name\": \"A\",}\n  ]\n}",
                                           "syntax.json", &err));
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test. The column and the words after it are left open.
    EXPECT_EQ(err.rfind("syntax.json: line 3, column ", 0), 0u) << err;
}

// The same contract for timelines: no asset comes back, and the error names the file, the place
// and what was expected there.
TEST(AnimationAssets, BrokenTimelinesSayWhereAndWhat) {
    // The last case shows that a written duration is checked against the content and not stretched
    // to fit: 1 s is refused because a signal sits at 2 s. The fourth shows that the allowed
    // fields depend on the track type, as "keys" is refused on an activation track.
    const BadFile cases[] = {
        {R"({"length": 2})", "/length: expected one of duration, tracks (unknown key)"},
        {R"({"tracks": [{"type": "audio"}]})",
         "/tracks/0/type: expected a track type: activation, transform or signal"},
        {R"({"tracks": [{"type": "activation", "target": "A", "clips": [[2, 1]]}]})",
         "/tracks/0/clips/0: expected a clip [start, end] with 0 <= start < end"},
        {R"({"tracks": [{"type": "activation", "target": "A", "clips": [[0, 1]], "keys": []}]})",
         "/tracks/0/keys: expected one of the fields [type, target, clips, postPlayback] (unknown "
         "field)"},
        {R"({"tracks": [{"type": "activation", "target": "A", "clips": [[0, 1]], "postPlayback": "off"}]})",
         "/tracks/0/postPlayback: expected one of leaveAsIs, active, inactive, revert, got "
         "\"off\""},
        {R"({"tracks": [{"type": "transform", "target": "A", "property": "position", "keys": []}]})",
         "/tracks/0/keys: expected at least one key [time, [x, y, z]]"},
        {R"({"tracks": [{"type": "signal", "target": "A", "signals": [{"time": 1}]}]})",
         "/tracks/0/signals/0/call: expected the name of the operation to call"},
        {R"({"duration": 1, "tracks": [{"type": "signal", "signals": [{"time": 2, "call": "X"}]}]})",
         "/duration: expected a duration that covers every signal, but one is at 2.000000 s"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(TimelineAsset::Parse(c.json, "bad.json", &err)) << c.json;
        EXPECT_EQ(err, std::string("bad.json: ") + c.message) << c.json;
    }
    std::string err;
    // A valid timeline that leaves out its duration, lists its signals out of time order and
    // writes a clip as an object instead of a pair. The clip ends at 4 and the signals are at 2
    // and 1, so the duration becomes 4.
    auto t = TimelineAsset::Parse(
        R"({"tracks": [{"type": "activation", "target": ".", "clips": [{"start": 1, "end": 4}]},
                       {"type": "signal", "target": "P", "signals": [{"time": 2, "call": "X"},
                                                                     {"time": 1, "call": "Y", "target": "."}]}]})",
        "ok.json", &err);
    // Must be an ASSERT, as the lines below read through the pointer.
    ASSERT_TRUE(t) << err;
    EXPECT_DOUBLE_EQ(t->duration, 4.0);  // the latest time of any track
    ASSERT_EQ(t->signals.size(), 2u);
    // Signals are stored in time order, not file order: Y at 1 s was written after X at 2 s.
    EXPECT_EQ(t->signals[0].op, "Y");
    // A signal holds an index into the timeline's list of targets, not a path. Y's own target "."
    // wins over the track's "P" and is stored as an empty path, while X has none of its own and
    // takes the track's.
    EXPECT_EQ(t->targets[t->signals[0].target], "");
    EXPECT_EQ(t->targets[t->signals[1].target], "P");
}

// Loads the example files from the asset folders by name, so a change to the format that leaves an
// example behind fails here.
TEST(AnimationAssets, ExamplesLoad) {
    int found = 0;
    for (const char* folder : {"anim/examples", "timelines/examples"}) {
        // Looks at the files directly in the folder, not in folders below it. A missing folder
        // throws, which also fails the test.
        for (auto& e : std::filesystem::directory_iterator(Assets::Path(folder))) {
            if (e.path().extension() != ".json") continue;
            // Load takes a name relative to the asset type's own folder and without the extension:
            // anim/examples/door.json would be loaded as "examples/door".
            const std::string name = "examples/" + e.path().stem().string();
            std::string err;
            // The folder decides which loader is used: "anim/examples" starts with "anim" and
            // "timelines/examples" does not.
            const bool ok = std::string(folder).rfind("anim", 0) == 0
                                ? AnimatorController::Load(name, &err) != nullptr
                                : TimelineAsset::Load(name, &err) != nullptr;
            EXPECT_TRUE(ok) << err;
            ++found;
        }
    }
    // Guards against passing with nothing checked, for instance when both folders are empty.
    EXPECT_GE(found, 2);
    std::string err;
    // A name that climbs out of the folder with ".." is refused as a bad name, which is a
    // different error from a file that is not found.
    EXPECT_FALSE(AnimatorController::Load("../scenes/build", &err));
    EXPECT_EQ(err, "bad animator controller name '../scenes/build'");
    AnimatorController::ClearCache();
    TimelineAsset::ClearCache();
}

// A test world plus a scratch folder that scene and asset files can be written to. The asset root
// is left alone at first; a test that wants its names looked up in the scratch folder calls
// Assets::SetRoot(dir_) itself.
class SceneWithAnimation : public ::testing::Test {
protected:
    // Runs after the test even when an ASSERT ended it early. The caches are emptied along with
    // restoring the root, so that assets loaded or provided under this test's names do not turn up
    // in a later one. The world is a member and is destroyed only after this body has run.
    ~SceneWithAnimation() override {
        Assets::SetRoot(root_);
        AnimatorController::ClearCache();
        TimelineAsset::ClearCache();
    }
    // Creates the folders on the way and returns the full path, which the tests compare with the
    // path in error messages.
    std::string Write(const std::string& relative, const std::string& text) {
        const std::string path = dir_ + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight away.
        std::ofstream(path) << text;
        return path;
    }
    // Goes through a real file so that errors carry a file name. Each call overwrites the same
    // test.json.
    bool Load(const std::string& sceneJson, std::string* err) {
        return w.world.LoadSceneFile(Write("scenes/test.json", sceneJson), err);
    }

    test::TestWorld w;
    // Taken while the fixture is built, before the test body can change the root.
    std::string root_ = Assets::Root();
    std::string dir_ = test::ScratchDir("anim_scene");
};

// Follows asset names from scene fields to running components, then checks three ways a load can
// fail: an unknown name, a value of the wrong type, and a named file that is itself broken.
TEST_F(SceneWithAnimation, FieldsNameTheirAssetsAndBadOnesStopTheLoad) {
    test::ProvideController("scene_walk", R"json({
      "states": [{"name": "Idle", "length": 0.5, "loop": true, "events": [{"time": 0.25, "call": "Ping"}]}]
    })json");
    test::ProvideTimeline("scene_cut", R"json({
      "duration": 1, "tracks": [{"type": "signal", "target": "Hero", "signals": [{"time": 0.5, "call": "Hit", "arg": 4}]}]
    })json");
    std::string err;
    ASSERT_TRUE(Load(R"json({"objects": [
      {"name": "Hero", "components": [
        {"type": "AnimProbe"},
        {"type": "Animator", "controller": "scene_walk", "speed": 2, "updateMode": "UnscaledTime"}]},
      {"name": "Cut", "components": [
        {"type": "PlayableDirector", "timeline": "scene_cut", "wrapMode": "None",
         "onStopped": [{"target": "Hero", "call": "Say", "arg": "over"}]}]}
    ]})json",
                     &err))
        << err;
    Object* hero = w.world.Find("Hero");
    auto* probe = hero->GetComponent<test::AnimProbe>();
    auto* anim = hero->GetComponent<Animator>();
    EXPECT_EQ(anim->ControllerName(), "scene_walk");
    EXPECT_EQ(anim->updateMode, AnimatorUpdateMode::UnscaledTime);
    // Nobody called Play: the director started by itself when the scene was loaded.
    EXPECT_EQ(w.world.Find("Cut")->GetComponent<PlayableDirector>()->State(), PlayState::Playing);
    // At speed 2 the state runs 2.1 s in this time. Its 0.5 s loop passes the event at 0.25, 0.75,
    // 1.25 and 1.75, so four times; at normal speed it would be two. The same span carries the 1 s
    // timeline past its signal and its end, which sets off the onStopped action.
    w.Advance(1.05f);
    EXPECT_EQ(probe->Count("Ping"), 4);  // twice the speed
    EXPECT_EQ(probe->Count("Hit 4"), 1);
    EXPECT_EQ(probe->Count("Say over"), 1);

    EXPECT_FALSE(Load(R"json({"objects": [{"name": "A", "components": [
      {"type": "Animator", "controller": "nothing/here"}]}]})json",
                      &err));
    // Searched for, not compared whole, because the message begins with the scratch folder's path.
    EXPECT_NE(err.find("test.json: /objects/0/components/0/controller: expected the name of an "
                       "animator controller in assets/anim/, but there is no animator controller "
                       "named 'nothing/here'"),
              std::string::npos)
        << err;
    EXPECT_FALSE(Load(R"json({"objects": [{"name": "A", "components": [
      {"type": "PlayableDirector", "timeline": 3}]}]})json",
                      &err));
    EXPECT_NE(err.find("/objects/0/components/0/timeline: expected a timeline name or null, got 3"),
              std::string::npos)
        << err;

    // A broken controller file reports its own file and place.
    Assets::SetRoot(dir_);
    // The mistake is in the controller, while the scene that names it is well formed. The returned
    // path is kept because the error must begin with it, and not with the scene's path.
    const std::string broken =
        Write("anim/broken.json", R"({"states": [{"name": "A", "loop": 1}]})");
    EXPECT_FALSE(Load(R"json({"objects": [{"name": "A", "components": [
      {"type": "Animator", "controller": "broken"}]}]})json",
                      &err));
    EXPECT_EQ(err, broken + ": /states/0/loop: expected true or false, got 1");
}

}  // namespace

namespace {

// Finds a registered content check by name, or returns null if there is none, which the callers
// assert on first. The pointer leads into the list that All() gives out, so it is good only as
// long as that list is.
const ContentChecks::Named* FindCheck(const std::string& name) {
    for (const auto& c : ContentChecks::All())
        if (c.name == name) return &c;
    return nullptr;
}

// Names that lead nowhere do not stop a scene from loading; finding them is the job of the
// AnimationBindings check.
TEST_F(SceneWithAnimation, ValidatorFindsWhatEventsTracksAndSignalsMiss) {
    // Good and bad entries are mixed on purpose. Ping exists on the probe and Arm is a child of
    // Hero, so neither may be reported; Pong and Leg do not exist, and Hit exists but takes an
    // integer.
    test::ProvideController("check_ctrl", R"json({
      "states": [{"name": "Swing", "length": 1, "events": [
          {"time": 0.1, "call": "Ping"}, {"time": 0.2, "call": "Pong"}, {"time": 0.3, "call": "Hit", "arg": "x"}],
        "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]]]},
                   {"path": "Leg", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]}]
    })json");
    test::ProvideTimeline("check_cut", R"json({
      "duration": 1, "tracks": [
        {"type": "activation", "target": "Missing/Rig", "clips": [[0, 1]]},
        {"type": "signal", "target": "Hero", "signals": [{"time": 0.5, "call": "Ping"}, {"time": 0.6, "call": "Nope"}]}]
    })json");
    std::string err;
    // The Animator is disabled and Cut is inactive, so this also shows that the check does not
    // pass over things that are switched off.
    ASSERT_TRUE(Load(R"json({"objects": [
      {"name": "Hero", "children": [{"name": "Arm"}], "components": [
        {"type": "AnimProbe"}, {"type": "Animator", "controller": "check_ctrl", "enabled": false}]},
      {"name": "Cut", "active": false, "components": [{"type": "PlayableDirector", "timeline": "check_cut"}]}
    ]})json",
                     &err))
        << err;
    const auto* check = FindCheck("AnimationBindings");
    ASSERT_NE(check, nullptr);
    ContentReport report("test.json");
    check->scene(w.world, -1, report);
    std::vector<std::string> found;
    for (const auto& p : report.Problems()) found.push_back(p.objectPath + ": " + p.message);
    // The order counts as well: the controller's events, then its tracks, then the timeline's
    // targets and signals.
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "Hero: animation event 'Pong' of state 'Swing' in controller 'check_ctrl': no "
                  "component of 'Hero' has 'Pong'",
                  "Hero: animation event 'Hit' of state 'Swing' in controller 'check_ctrl': 'Hit' "
                  "takes an integer, but it is given a string",
                  "Hero: controller 'check_ctrl' animates 'Leg', which is not there",
                  "Cut: timeline 'check_cut' names 'Missing/Rig', which is not there",
                  "Cut: timeline 'check_cut' signal 'Nope' at 0.600000 s: no component of 'Hero' "
                  "has 'Nope'"}));
}

// The AnimationAssets check works on the files under the asset root, whether or not a scene uses
// them.
TEST_F(SceneWithAnimation, ValidatorReadsEveryAnimationFile) {
    Assets::SetRoot(dir_);
    Write("anim/good.json", R"({"states": [{"name": "A"}]})");
    // Placed one folder deeper to show that the check goes down into subfolders.
    const std::string bad = Write("timelines/deep/bad.json", R"({"tracks": [{"type": "video"}]})");
    const auto* check = FindCheck("AnimationAssets");
    ASSERT_NE(check, nullptr);
    ContentReport report("project");
    check->project({}, report);
    // Exactly one problem: the good controller adds none. ASSERT, because element 0 is read next.
    ASSERT_EQ(report.Problems().size(), 1u);
    EXPECT_EQ(report.Problems()[0].file, bad);
    EXPECT_EQ(report.Problems()[0].message,
              bad + ": /tracks/0/type: expected a track type: activation, transform or signal");
}

}  // namespace
