// The analytics log: one JSON line per event in the data folder, rotated at its size cap
// without losing a line.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/outside/AnalyticsLog.h"
#include "platform/outside/ServiceSettings.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Gives an empty list for a file that cannot be opened, so a missing log fails on the count of
// lines. Line ends are stripped, and a last line without one still counts.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The folder override is made once the fresh services exist. Tests build their TestWorld after
// this fixture, so the log finds the folder when it starts and is gone before the settings are.
struct LogFixture {
    explicit LogFixture(const std::string& name) : dir(test::ScratchDir(name)) {
        ServiceSettings::Override("device.dataFolder", dir);
    }
    test::FreshServices fresh;
    std::string dir;
};

TEST(AnalyticsLog, ALineHoldsTimeServiceNameAndTheParametersInTheirOrder) {
    // Each parameter tests one rule: the keys are out of alphabetical order, the values mix text,
    // whole number and fraction, NaN has no form in JSON, and the last string ends in the middle
    // of a UTF-8 character.
    const std::string line =
        AnalyticsLog::FormatLine(1714558830.25, "cloudAnalytics", "ad_impression",
                                 {{"zeta", std::string("text")},
                                  {"alpha", int64_t{7}},
                                  {"value", 0.012},
                                  {"nan", std::numeric_limits<double>::quiet_NaN()},
                                  {"bad", std::string("caf\xC3")}});
    // rfind with position 0 can match only at the start, so this is a prefix check. The .25 of the
    // time becomes .250, as milliseconds take three digits.
    EXPECT_EQ(line.rfind(R"({"time":"2024-05-01T10:20:30.250Z","service":"cloudAnalytics",)", 0),
              0u)
        << line;
    // ordered_json keeps the keys as they stand in the text; plain json would sort them and hide a
    // wrong order.
    const auto j = nlohmann::ordered_json::parse(line);  // valid JSON, bad UTF-8 replaced
    std::vector<std::string> order;
    for (auto& [k, v] : j["parameters"].items()) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "value", "nan", "bad"}));
    EXPECT_EQ(j["parameters"]["alpha"], 7);
    EXPECT_DOUBLE_EQ(j["parameters"]["value"].get<double>(), 0.012);
    EXPECT_TRUE(j["parameters"]["nan"].is_null());
    // \xC3 opens a two-byte character whose second byte is absent, so it becomes U+FFFD, which is
    // EF BF BD in UTF-8.
    EXPECT_EQ(j["parameters"]["bad"], "caf\xEF\xBF\xBD");
    // A raw line break inside an event would split it in two for anyone who reads the file line by
    // line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(AnalyticsLog, AppendsToTheFileInTheDataFolderAcrossRuns) {
    LogFixture f("analytics-append");
    // Each pass has its own world and therefore its own log, while the folder stays. Two runs of
    // two events must give four lines, so the second run may not truncate the file.
    for (int run = 0; run < 2; ++run) {
        test::TestWorld w;
        AnalyticsLog* log = AnalyticsLog::Of();
        log->Write("gameAnalytics", "initialize");
        log->Write("cloudAnalytics", "Crash_x_001", {{"Crash_x", std::string("-1")}});
        EXPECT_EQ(log->FilePath(), f.dir + "/analytics.jsonl");
    }
    const auto lines = Lines(f.dir + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[3].find(R"("name":"Crash_x_001","parameters":{"Crash_x":"-1"})"),
              std::string::npos);
}

TEST(AnalyticsLog, RotatesAtItsCapKeepingTheNewestFilesAndEveryLineOfThem) {
    LogFixture f("analytics-rotate");
    // Keeping 2 means two rotated files beside the live one: .1 and .2 may exist, .3 must not.
    ServiceSettings::Override("analytics.maxFileBytes", "2000");
    ServiceSettings::Override("analytics.keepFiles", "2");
    test::TestWorld w;
    AnalyticsLog* log = AnalyticsLog::Of();
    for (int i = 0; i < 60; ++i) log->Write("cloudAnalytics", "event_" + std::to_string(i));
    const std::string base = f.dir + "/analytics.jsonl";
    EXPECT_FALSE(fs::exists(base + ".3"));
    std::vector<std::string> all;
    // A higher number means an older file, so reading .2, .1 and then the live file gives the
    // lines in the order they were written.
    for (const std::string& file : {base + ".2", base + ".1", base}) {
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_LE(fs::file_size(file), 2000u) << file;
        for (const auto& line : Lines(file)) all.push_back(line);
    }
    // The newest lines are all there, in order, none torn; only the oldest file has gone.
    ASSERT_GE(all.size(), 20u);
    // Whatever was dropped must be the oldest part. If 45 lines are left, first is 15 and they
    // must run from event_15 to event_59 without a gap.
    const size_t first = 60 - all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        const auto j = nlohmann::json::parse(all[i]);
        EXPECT_EQ(j["name"], "event_" + std::to_string(first + i));
    }
}

TEST(AnalyticsLog, WithoutADataFolderOrWithAnUnwritableOneLinesStayInMemory) {
    test::FreshServices fresh;
    {
        test::TestWorld w;  // no preferences file, no setting: no data folder
        AnalyticsLog::Of()->Write("social", "init");
        EXPECT_TRUE(AnalyticsLog::Of()->FilePath().empty());
        EXPECT_EQ(AnalyticsLog::Of()->Recent().size(), 1u);
    }
    LogFixture f("analytics-unwritable");
    // A folder cannot be created beneath a plain file, so the path set next is unwritable on every
    // platform. The temporary stream closes at the end of this statement, so the file is on disk
    // by then.
    std::ofstream(f.dir + "/blocker") << "a file where the folder should be";
    ServiceSettings::Override("device.dataFolder", f.dir + "/blocker/sub");
    test::TestWorld w;
    AnalyticsLog::Of()->Write("social", "init");
    AnalyticsLog::Of()->Write("social", "activateApp");
    EXPECT_TRUE(AnalyticsLog::Of()->FilePath().empty());
    EXPECT_EQ(AnalyticsLog::Of()->Recent().size(), 2u);
    // Two writes but a single warning: the failure is reported once, not for each event.
    EXPECT_EQ(std::count_if(
                  w.logs.begin(), w.logs.end(),
                  [](const std::string& l) { return l.find("cannot write") != std::string::npos; }),
              1);
}

TEST(AnalyticsLog, AFileNameThatWouldLeaveTheFolderIsRefused) {
    LogFixture f("analytics-name");
    ServiceSettings::Override("analytics.fileName", "../escape.jsonl");
    test::TestWorld w;
    AnalyticsLog::Of()->Write("social", "init");
    EXPECT_TRUE(AnalyticsLog::Of()->FilePath().empty());
    // "../escape.jsonl" taken from the scratch folder would land in its parent, so that is where
    // the stray file is looked for.
    EXPECT_FALSE(fs::exists(fs::path(f.dir).parent_path() / "escape.jsonl"));
}

}  // namespace

namespace {

// A log sending to a loopback collector the test serves itself.
struct CollectorFixture : LogFixture {
    test::LoopbackHttpServer server;
    // The base is built first, so the data folder and the fresh services are in place before these
    // overrides. An empty url means the fixture's own server; a test passes another address to get
    // a dead or an unacceptable one.
    explicit CollectorFixture(const std::string& name, test::LoopbackHttpServer::Route route,
                              const std::string& url = {})
        : LogFixture(name) {
        server.Serve("/collect", route);
        ServiceSettings::Override("analytics.collectorUrl",
                                  url.empty() ? server.Url("/collect") : url);
        ServiceSettings::Override("analytics.batchEvents", "3");
        // With no batching time, a batch of fewer than 3 events does not wait to fill up, which
        // the tests with one or two events rely on.
        ServiceSettings::Override("analytics.batchSeconds", "0");
        ServiceSettings::Override("analytics.retrySeconds", "0.05");
    }
    // Joins the request bodies in the order of arrival and splits them into lines, so the result
    // can be compared directly with the log file. Requests the server failed add nothing here,
    // though Hits counts them.
    std::vector<std::string> Sent() {
        std::vector<std::string> lines;
        for (const std::string& body : server.Bodies("/collect")) {
            std::istringstream in(body);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        return lines;
    }
};

TEST(AnalyticsCollector, TakesTheLinesInBatchesInTheirOrder) {
    CollectorFixture f("collector-batches", {200, "ok"});
    test::TestWorld w;
    AnalyticsLog* log = AnalyticsLog::Of();
    // Seven events at no more than 3 a batch need at least three requests, for example 3, 3 and 1.
    for (int i = 0; i < 7; ++i) log->Write("cloudAnalytics", "event_" + std::to_string(i));
    ASSERT_TRUE(test::StepUntil(w, [&] { return log->CollectorDelivered() == 7; }));
    EXPECT_EQ(f.Sent(), Lines(f.dir + "/analytics.jsonl"));
    for (const std::string& body : f.server.Bodies("/collect"))
        EXPECT_LE(std::count(body.begin(), body.end(), '\n'), 3);
    EXPECT_EQ(log->CollectorPending(), 0u);
}

TEST(AnalyticsCollector, AFailedBatchIsSentAgainLaterAndArrivesOnce) {
    test::LoopbackHttpServer::Route flaky{200, "ok"};
    flaky.failFirst = 2;  // two server errors, then it takes them
    CollectorFixture f("collector-retry", flaky);
    test::TestWorld w;
    AnalyticsLog* log = AnalyticsLog::Of();
    log->Write("cloudAnalytics", "a");
    log->Write("cloudAnalytics", "b");
    ASSERT_TRUE(test::StepUntil(w, [&] { return log->CollectorDelivered() == 2; }));
    // Two failed requests and the one that was taken. The log's own count of attempts has to agree
    // with what the server saw.
    EXPECT_EQ(f.server.Hits("/collect"), 3);
    EXPECT_EQ(log->CollectorAttempts(), 3u);
    EXPECT_EQ(f.Sent(), Lines(f.dir + "/analytics.jsonl"));
}

TEST(AnalyticsCollector, ABatchTheCollectorRefusesIsDroppedNotRetried) {
    CollectorFixture f("collector-refused", {400, "bad batch"});
    test::TestWorld w;
    AnalyticsLog* log = AnalyticsLog::Of();
    log->Write("cloudAnalytics", "a");
    // CollectorDelivered stays 0 for a refused batch, so the wait is for one attempt made and an
    // empty queue.
    ASSERT_TRUE(test::StepUntil(
        w, [&] { return log->CollectorAttempts() == 1 && log->CollectorPending() == 0; }));
    // More frames after the drop give a wrong retry the chance to show up as a second hit.
    w.Advance(0.5f);
    EXPECT_EQ(f.server.Hits("/collect"), 1);
    EXPECT_EQ(log->CollectorDelivered(), 0u);
    // A refusal empties the sending queue only; the event stays in the file.
    EXPECT_EQ(Lines(f.dir + "/analytics.jsonl").size(), 1u);
}

TEST(AnalyticsCollector, WithTheCollectorDownTheFileKeepsEverythingAndRetriesBackOff) {
    CollectorFixture f("collector-down", {200}, test::DeadUrl("/collect"));
    test::TestWorld w;
    AnalyticsLog* log = AnalyticsLog::Of();
    for (int i = 0; i < 5; ++i) log->Write("cloudAnalytics", "event_" + std::to_string(i));
    EXPECT_EQ(Lines(f.dir + "/analytics.jsonl").size(), 5u);  // written before anything is sent
    // Measured in real time, as the requests run outside the simulated clock. The short sleep in
    // the loop keeps it from spinning.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    int frames = 0;
    while (std::chrono::steady_clock::now() < end) {
        w.Step();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // 0.05 s, then 0.1, 0.2, 0.4 ...: a handful of tries in 0.6 s, not one a frame.
    EXPECT_GE(log->CollectorAttempts(), 2u);
    // With those delays the tries fall near 0, 0.05, 0.15 and 0.35 s and the next would come at
    // 0.75 s, so about four fit; the bounds leave room for a slow machine.
    EXPECT_LE(log->CollectorAttempts(), 6u);
    EXPECT_GT(frames, 50);
    EXPECT_EQ(log->CollectorPending(), 5u) << "nothing lost from the queue either";
}

TEST(AnalyticsCollector, ACollectorThatNeverAnswersHoldsNoFrame) {
    CollectorFixture f("collector-hang", {200, "", true});
    // Ends a hanging request after 0.3 s. Without a short limit the second hit awaited below would
    // take much longer to come.
    ServiceSettings::Override("http.timeoutSeconds", "0.3");
    test::TestWorld w;
    AnalyticsLog* log = AnalyticsLog::Of();
    log->Write("cloudAnalytics", "a");
    ASSERT_TRUE(test::StepUntil(w, [&] { return f.server.Hits("/collect") >= 1; }));
    log->Write("cloudAnalytics", "b");  // while the first batch hangs
    // Both lines are on disk while the first request is still open, so writing does not wait for
    // the network.
    EXPECT_EQ(Lines(f.dir + "/analytics.jsonl").size(), 2u);
    ASSERT_TRUE(test::StepUntil(w, [&] { return f.server.Hits("/collect") >= 2; }))
        << "the timeout ends the hanging batch and it is tried again";
    EXPECT_EQ(log->CollectorDelivered(), 0u);
}

TEST(AnalyticsCollector, AnAddressThatIsNotAWebAddressIsRefused) {
    CollectorFixture f("collector-file", {200}, "file:///etc/passwd");
    test::TestWorld w;
    AnalyticsLog::Of()->Write("cloudAnalytics", "a");
    w.Step(5);
    // With a refused address nothing is queued for sending, so the queue cannot grow, while the
    // file is written as usual.
    EXPECT_EQ(AnalyticsLog::Of()->CollectorPending(), 0u);
    EXPECT_TRUE(w.Logged("analytics.collectorUrl is not an http or https address"));
    EXPECT_EQ(Lines(f.dir + "/analytics.jsonl").size(), 1u);
}

}  // namespace
