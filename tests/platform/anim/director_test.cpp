/*
 * Plays timelines through a PlayableDirector in a test world, frame by frame, and checks what its
 * tracks do to objects, which signals arrive and how playback ends. Signals land on AnimProbe
 * components, which record them as text such as "Hit 5", so a test can compare both content and
 * order. The end of playback is watched by two routes, a listener that counts and an onStopped
 * action that calls the player's probe.
 */
#include <gtest/gtest.h>

#include "AnimProbe.h"
#include "AnimTestAssets.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "support/TestWorld.h"

using namespace platform;
using test::AnimProbe;

namespace {

// Cutscene (the director, with a probe) > Cam; Player at the scene root; a decoy "Cam" at
// the root that the director's own child must win over.
const char* kIntro = R"json({
  "duration": 3,
  "tracks": [
    {"type": "activation", "target": "Cam", "clips": [[1, 2]], "postPlayback": "active"},
    {"type": "transform", "target": "Cam", "property": "position",
     "keys": [[0, [0, 0, 0]], [2, [0, 4, 0]]]},
    {"type": "signal", "target": "Player",
     "signals": [{"time": 0.5, "call": "Hit", "arg": 5}, {"time": 3, "call": "Say", "arg": "end"}]},
    {"type": "signal", "signals": [{"time": 1.5, "call": "Ping"}]}
  ]
})json";

// Builds the scene that the "intro" timeline expects. The pointers are to objects and components
// in the world w, so they are for use within one test only.
class DirectorTest : public ::testing::Test {
protected:
    // The decoy is made before the director's own Cam, so a search that simply took the first
    // "Cam" in the scene would find the wrong one. With playOnAwake off, the tests choose the
    // moment playback starts.
    DirectorTest() {
        test::ProvideTimeline("intro", kIntro);
        decoy = w.Create("Cam");
        player = w.Make<AnimProbe>("Player");
        Object* cut = w.Create("Cutscene");
        cam = w.Create("Cam", cut);
        own = cut->AddComponent<AnimProbe>();
        director = cut->AddComponent<PlayableDirector>();
        director->playOnAwake = false;
        director->SetTimeline("intro");
        director->stopped.Listen([this] { ++stops; });
        director->onStopped.actions.push_back(
            Action{player->GetObject(), "", "Say", Value("stopped")});
    }
    ~DirectorTest() override { TimelineAsset::ClearCache(); }

    test::TestWorld w;
    Object* decoy = nullptr;
    Object* cam = nullptr;
    AnimProbe* player = nullptr;
    AnimProbe* own = nullptr;
    PlayableDirector* director = nullptr;
    int stops = 0;
};

// One pass with the default wrap mode, stopping to look at about 0.6, 1.2, 2.1 and 3.1 s.
TEST_F(DirectorTest, PlaysActivationTransformAndSignalTracksToTheEnd) {
    director->Play();
    EXPECT_FALSE(cam->ActiveSelf());  // applied at once: before the clip
    w.Advance(0.6f);
    EXPECT_EQ(player->calls, (std::vector<std::string>{"Hit 5"}));
    w.Advance(0.6f);
    EXPECT_TRUE(cam->ActiveSelf());
    EXPECT_TRUE(decoy->ActiveSelf());
    // The keys go from 0 to 4 over 2 s, so at 1.2 s the height is 4 * 1.2 / 2 = 2.4. The tolerance
    // leaves room for time moving in whole frames.
    EXPECT_NEAR(cam->transform().LocalPosition().y, 2.4f, 0.05f);
    EXPECT_EQ(decoy->transform().LocalPosition().y, 0.f);
    // Now at about 2.1 s: the clip [1, 2] is over, and the signal at 1.5 s, whose track names no
    // target, has gone to the director's own object.
    w.Advance(0.9f);
    EXPECT_FALSE(cam->ActiveSelf());
    EXPECT_EQ(own->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(stops, 0);

    w.Advance(1.f);  // the end: Hold keeps the last frame
    // A signal placed exactly at the duration still fires, and it does so before the listeners
    // hear of the stop.
    EXPECT_EQ(player->calls, (std::vector<std::string>{"Hit 5", "Say end", "Say stopped"}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director->State(), PlayState::Stopped);
    EXPECT_FLOAT_EQ(director->GetTime(), 3.f);
    EXPECT_FALSE(cam->ActiveSelf());  // Hold: no post-playback state
    EXPECT_FLOAT_EQ(cam->transform().LocalPosition().y, 4.f);
    // Time going on after the end must not stop the director again or repeat a signal.
    w.Advance(1.f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(own->calls.size(), 1u);
}

TEST_F(DirectorTest, JumpAndEvaluateAppliesAtOnceWithoutFiringSkippedSignals) {
    // SetTime moves the clock and Evaluate applies the tracks there without playing. At 1.5 s the
    // camera is inside its clip and at height 4 * 1.5 / 2 = 3, while the signal at 0.5 s counts as
    // skipped.
    director->SetTime(1.5f);
    director->Evaluate();
    EXPECT_TRUE(cam->ActiveSelf());
    EXPECT_FLOAT_EQ(cam->transform().LocalPosition().y, 3.f);
    EXPECT_TRUE(player->calls.empty());
    EXPECT_EQ(director->State(), PlayState::Stopped);

    director->Play();  // from the time jumped to; a signal right there fires
    w.Step();
    EXPECT_EQ(own->calls, (std::vector<std::string>{"Ping"}));
    // Calls SetTime by name through the registry, this time during playback. From 2.9 s the next
    // 0.2 s run over the end at 3 s, so only the last signal and the stop are heard.
    Registry::Call(director->GetObject(), "SetTime", Value(2.9f));
    w.Advance(0.2f);
    EXPECT_EQ(player->calls, (std::vector<std::string>{"Say end", "Say stopped"}));
    EXPECT_EQ(stops, 1);

    director->SetTime(10.f);  // clamped to the end
    EXPECT_FLOAT_EQ(director->GetTime(), 3.f);
}

// With wrap mode None the end rewinds to 0 and applies the post-playback state, where Hold does
// neither.
TEST_F(DirectorTest, WrapNoneAndStopGoBackToTheStartWithPostPlayback) {
    director->wrapMode = DirectorWrapMode::None;
    director->Play();
    w.Advance(3.1f);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(director->GetTime(), 0.f);
    EXPECT_TRUE(cam->ActiveSelf());  // post-playback "active"

    cam->SetActive(false);
    director->Play();
    w.Advance(1.2f);
    // A whole second passes while paused and the time must stay at about 1.2 s.
    director->Pause();
    w.Advance(1.f);
    EXPECT_NEAR(director->GetTime(), 1.2f, 0.02f);
    EXPECT_EQ(director->State(), PlayState::Paused);
    director->Resume();
    // No frame runs between Resume and the checks, so Stop has to rewind and notify at once.
    director->Stop();
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(player->Count("Say stopped"), 2);
    EXPECT_FLOAT_EQ(director->GetTime(), 0.f);
    director->Stop();  // already stopped: nothing to tell
    EXPECT_EQ(stops, 2);
}

// A frame of 1/3 s never lands on 0.5, so signals must fire when the time passes them, not when it
// equals them.
TEST_F(DirectorTest, LoopFiresEverySignalOnEveryPassWithLargeFrames) {
    test::ProvideTimeline("beat", R"json({
      "duration": 1,
      "tracks": [{"type": "signal", "target": "/Player",
                  "signals": [{"time": 0, "call": "Ping"}, {"time": 0.5, "call": "Hit", "arg": 1}]}]
    })json");
    director->SetTimeline("beat");
    director->wrapMode = DirectorWrapMode::Loop;
    w.dt = 1.f / 3.f;
    director->Play();
    // In 2.67 s, Ping is due at 0, 1 and 2 and Hit at 0.5, 1.5 and 2.5, three times each. The time
    // left in the current pass is 2.67 - 2 = 0.67.
    w.Step(8);  // 2.67 s
    EXPECT_EQ(player->Count("Ping"), 3);
    EXPECT_EQ(player->Count("Hit 1"), 3);
    EXPECT_EQ(player->calls.front(), "Ping");
    EXPECT_EQ(stops, 0);
    EXPECT_NEAR(director->GetTime(), 2.f / 3.f, 1e-4f);
}

TEST_F(DirectorTest, TimeScaleZeroFreezesUnlessUnscaled) {
    director->Play();
    w.Advance(0.25f);
    Time::SetTimeScale(0.f);
    const float t = director->GetTime();
    w.Advance(2.f);
    EXPECT_FLOAT_EQ(director->GetTime(), t);
    EXPECT_TRUE(player->calls.empty());
    // The switch takes effect in the middle of playback: from 0.25 s, half a second of unscaled
    // time passes the signal at 0.5 s.
    director->updateMode = AnimatorUpdateMode::UnscaledTime;
    w.Advance(0.5f);
    EXPECT_EQ(player->calls, (std::vector<std::string>{"Hit 5"}));
}

TEST_F(DirectorTest, PlayOnAwakeStartsOnEveryActivationAndStopsQuietlyOnDeactivation) {
    Object* holder = w.Create("Shuffle");
    // Inactive before the component is added, so playback cannot begin until the timeline is set.
    holder->SetActive(false);
    auto* d = holder->AddComponent<PlayableDirector>();
    d->SetTimeline("intro");
    int quiet = 0;
    d->stopped.Listen([&] { ++quiet; });
    EXPECT_EQ(d->State(), PlayState::Stopped);
    holder->SetActive(true);
    EXPECT_EQ(d->State(), PlayState::Playing);
    w.Advance(0.6f);
    EXPECT_EQ(player->Count("Hit 5"), 1);
    // Deactivation stops the director, but unlike Stop or reaching the end it does not tell the
    // listeners.
    holder->SetActive(false);
    EXPECT_EQ(d->State(), PlayState::Stopped);
    EXPECT_EQ(quiet, 0);
    holder->SetActive(true);
    // A restart, not a continuation: going on from 0.6 s would already be past the signal at 0.5
    // s, and the second Hit would not come.
    EXPECT_FLOAT_EQ(d->GetTime(), 0.f);
    w.Advance(0.6f);
    EXPECT_EQ(player->Count("Hit 5"), 2);
}

TEST_F(DirectorTest, ASignalThatStopsTheDirectorEndsItsFrame) {
    test::ProvideTimeline("selfstop", R"json({
      "duration": 2,
      "tracks": [{"type": "signal", "target": "Player", "signals": [
        {"time": 0.1, "call": "Hit", "arg": 1},
        {"time": 0.2, "target": "", "call": "Stop"},
        {"time": 0.3, "call": "Hit", "arg": 2},
        {"time": 0.4, "call": "Nobody"}]}]
    })json");
    director->SetTimeline("selfstop");
    w.dt = 1.f / 3.f;
    director->Play();
    w.Step(3);
    EXPECT_EQ(player->calls, (std::vector<std::string>{"Hit 1", "Say stopped"}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director->State(), PlayState::Stopped);
}

// Three passes of a looping timeline meet the same missing object and the same unanswered signal
// again and again, yet each may be logged only once.
TEST_F(DirectorTest, MissingTargetsAndReceiversWarnOnce) {
    test::ProvideTimeline("lost", R"json({
      "duration": 1,
      "tracks": [{"type": "activation", "target": "Nowhere/Else", "clips": [[0, 1]]},
                 {"type": "signal", "target": "Player", "signals": [{"time": 0.5, "call": "Nobody"}]}]
    })json");
    director->SetTimeline("lost");
    director->wrapMode = DirectorWrapMode::Loop;
    director->Play();
    w.Advance(3.f);
    int missing = 0, unheard = 0;
    for (auto& l : w.logs) {
        // Adds 1 for a log line that contains the text and 0 otherwise.
        missing += l.find("no object at 'Nowhere/Else'") != std::string::npos;
        unheard += l.find("signal 'Nobody'") != std::string::npos;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(unheard, 1);
}

}  // namespace
