// The remote configuration service: typed reads of values, the document reader, and the
// stand-in fetching from a loopback server (served, hanging, bad).
#include <gtest/gtest.h>

#include <optional>

#include "platform/outside/RemoteConfig.h"
#include "platform/outside/ServiceSettings.h"
#include "support/OutsideTest.h"

namespace {

using platform::RemoteConfigService;
using platform::RemoteConfigValue;

// Flags are read from true and false in any case, 1, 0 and the empty text; numbers must be whole,
// so 60.0 reads as 60 while 60.5, hex, a leading space and 1e99 give 0 and clear the validity
// flag. 4294967356 is 2^32 + 60 and would come back as 60 if the value were cut to 32 bits.
TEST(RemoteConfigValue, ReadsTextFlagsAndWholeNumbersAndFlagsWhatItCannotRead) {
    struct Case {
        const char* text;
        bool flag;
        bool flagValid;
        int64_t number;
        bool numberValid;
    } cases[] = {
        {"true", true, true, 0, false},
        {"FALSE", false, true, 0, false},
        {"1", true, true, 1, true},
        {"0", false, true, 0, true},
        {"", false, true, 0, true},
        {"60", false, false, 60, true},
        {"60.0", false, false, 60, true},
        {"-1", false, false, -1, true},
        {"4294967356", false, false, 4294967356LL, true},
        {"60.5", false, false, 0, false},
        {"0x10", false, false, 0, false},
        {" 5", false, false, 0, false},
        {"five", false, false, 0, false},
        {"1e99", false, false, 0, false},
        {"nan", false, false, 0, false},
    };
    for (const auto& c : cases) {
        RemoteConfigValue v{std::string(c.text)};
        // Reused for both reads without a reset, so the readers have to set it on success as well
        // as clear it on failure: for "60" it goes to false after the flag and back to true after
        // the number.
        bool ok = true;
        EXPECT_EQ(v.BooleanValue(&ok), c.flag) << c.text;
        EXPECT_EQ(ok, c.flagValid) << c.text;
        EXPECT_EQ(v.LongValue(&ok), c.number) << c.text;
        EXPECT_EQ(ok, c.numberValid) << c.text;
        EXPECT_EQ(v.StringValue(), c.text);
    }
    // A key the document does not hold: the empty answer.
    RemoteConfigValue missing;
    // The readers answer with empty text, false and 0 for a missing key, so HasValue is what tells
    // a caller to use its own default. The validity pointer may be left out, as here.
    EXPECT_FALSE(missing.HasValue());
    EXPECT_EQ(missing.StringValue(), "");
    EXPECT_FALSE(missing.BooleanValue());
    EXPECT_EQ(missing.LongValue(), 0);
}

TEST(RemoteConfigDocument, KeepsTextsNumbersAndFlagsAndLeavesOutTheRest) {
    platform::RemoteConfigValues values;
    std::string err;
    std::vector<std::string> problems;
    // Of the seven entries four are kept. The object, the null and the entry with an empty key are
    // left out, each with one problem noted, and the document as a whole still succeeds.
    ASSERT_TRUE(platform::ParseRemoteConfigDocument(
        R"({"A_x": "OR", "B_x": 60, "C_x": true, "D_x": 2.5, "E_x": {"n": 1}, "F_x": null, "": 1})",
        &values, &err, &problems));
    EXPECT_EQ(values.at("A_x").StringValue(), "OR");
    EXPECT_EQ(values.at("B_x").LongValue(), 60);
    EXPECT_TRUE(values.at("C_x").BooleanValue());
    EXPECT_EQ(values.at("D_x").StringValue(), "2.5");
    EXPECT_EQ(values.count("E_x") + values.count("F_x"), 0u);
    EXPECT_EQ(problems.size(), 3u);
    // "[]" and a bare text are valid JSON but not objects, so they are refused along with the
    // empty, the cut-off and the non-UTF-8 input.
    for (const char* bad : {"", "[]", "\"text\"", "{\"a\":", "\xff\xfe"}) {
        // Cleared each time, so a message from the previous text cannot pass for this one's.
        err.clear();
        EXPECT_FALSE(platform::ParseRemoteConfigDocument(bad, &values, &err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

// The answers of one check, fetch and activation.
struct Cycle {
    // Each field stays empty until its callback has run, so has_value() is the condition to wait
    // for and the value is the answer to check.
    std::optional<platform::DependencyStatus> dependency;
    std::optional<platform::ServiceTask> fetch;
    std::optional<bool> activated;
};

// Goes through the order a caller has to keep: check the dependencies, fetch, then activate.
// Values can be read only after the last step.
TEST(RemoteConfigStandIn, IsAvailableOnlyWithAnAddressAndFetchesAndActivatesTheDocument) {
    test::TestWorld w;
    test::FreshServices fresh;
    test::LoopbackHttpServer server;
    server.Serve("/remote.json", {200, R"({"RATE_US_SHOW_x": 7, "RW_ACTIVE_x": false})"});
    RemoteConfigService& rc = RemoteConfigService::DefaultInstance();

    Cycle c;
    platform::ServiceSettings::Override("remoteConfig.url", "");
    rc.CheckAndFixDependenciesAsync([&](platform::DependencyStatus s) { c.dependency = s; });
    ASSERT_TRUE(test::StepUntil(w, [&] { return c.dependency.has_value(); }));
    EXPECT_EQ(*c.dependency, platform::DependencyStatus::UnavailableMissing);

    platform::ServiceSettings::Override("remoteConfig.url", server.Url("/remote.json"));
    // Without emptying the record, the answer from the first check would end the next wait at
    // once.
    c = {};
    rc.CheckAndFixDependenciesAsync([&](platform::DependencyStatus s) { c.dependency = s; });
    EXPECT_FALSE(c.dependency) << "answers come later, never inside the call";
    ASSERT_TRUE(test::StepUntil(w, [&] { return c.dependency.has_value(); }));
    EXPECT_EQ(*c.dependency, platform::DependencyStatus::Available);

    rc.FetchAsync(0, [&](const platform::ServiceTask& t) { c.fetch = t; });
    // The status changes inside the call itself, before any frame has run, while the callback
    // waits for a later step.
    EXPECT_EQ(rc.GetLastFetchStatus(), platform::LastFetchStatus::Pending);
    ASSERT_TRUE(test::StepUntil(w, [&] { return c.fetch.has_value(); }));
    EXPECT_FALSE(c.fetch->isFaulted) << c.fetch->error;
    EXPECT_EQ(rc.GetLastFetchStatus(), platform::LastFetchStatus::Success);
    EXPECT_FALSE(rc.GetValue("RATE_US_SHOW_x").HasValue()) << "fetched, not yet active";
    rc.ActivateAsync([&](bool a) { c.activated = a; });
    ASSERT_TRUE(test::StepUntil(w, [&] { return c.activated.has_value(); }));
    EXPECT_TRUE(*c.activated);
    EXPECT_EQ(rc.GetValue("RATE_US_SHOW_x").LongValue(), 7);
    EXPECT_FALSE(rc.GetValue("RW_ACTIVE_x").BooleanValue());

    // Expiry zero asks the server every time; a longer one uses the last fetch.
    const int hits = server.Hits("/remote.json");
    c.fetch.reset();
    rc.FetchAsync(3600, [&](const platform::ServiceTask& t) { c.fetch = t; });
    ASSERT_TRUE(test::StepUntil(w, [&] { return c.fetch.has_value(); }));
    EXPECT_EQ(server.Hits("/remote.json"), hits);
}

TEST(RemoteConfigStandIn, AFailedFetchKeepsTheActiveValues) {
    test::TestWorld w;
    test::FreshServices fresh;
    test::LoopbackHttpServer server;
    server.Serve("/good", {200, R"({"K": "kept"})"});
    server.Serve("/bad", {200, "not json"});
    server.Serve("/hang", {200, "", true});
    // Short enough for the fetch from /hang to fail while StepUntil is still waiting.
    platform::ServiceSettings::Override("http.timeoutSeconds", "0.3");
    RemoteConfigService& rc = RemoteConfigService::DefaultInstance();
    auto fetchAndActivate = [&](const std::string& path) {
        platform::ServiceSettings::Override("remoteConfig.url", server.Url(path));
        std::optional<platform::ServiceTask> t;
        rc.FetchAsync(0, [&](const platform::ServiceTask& r) { t = r; });
        EXPECT_TRUE(test::StepUntil(w, [&] { return t.has_value(); }));
        // After a failed fetch nothing is activated, so the value read below is whatever the
        // failure itself left in place.
        if (rc.GetLastFetchStatus() == platform::LastFetchStatus::Success) {
            bool done = false;
            rc.ActivateAsync([&](bool) { done = true; });
            EXPECT_TRUE(test::StepUntil(w, [&] { return done; }));
        }
        return t.value_or(platform::ServiceTask{});
    };
    EXPECT_FALSE(fetchAndActivate("/good").isFaulted);
    // Three kinds of failure: a 200 whose body cannot be parsed, a server that never answers, and
    // a 404 for a path that is not served. Each must complete as faulted and leave K as the good
    // document set it.
    for (const char* path : {"/bad", "/hang", "/missing"}) {
        platform::ServiceTask t = fetchAndActivate(path);
        EXPECT_TRUE(t.isCompleted) << path;
        EXPECT_TRUE(t.isFaulted) << path;
        EXPECT_EQ(rc.GetLastFetchStatus(), platform::LastFetchStatus::Failure) << path;
        EXPECT_EQ(rc.GetValue("K").StringValue(), "kept") << path;
    }
}

}  // namespace
