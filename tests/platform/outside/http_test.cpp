// HTTP on libcurl against a server the test runs on 127.0.0.1: answers arrive on the main
// thread through the dispatcher, timeouts end a hanging request, only http, https and file
// addresses are fetched and a reply larger than the cap is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/outside/Http.h"
#include "platform/outside/ThreadDispatcher.h"
#include "support/OutsideTest.h"

namespace {

using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpResponse;

// Shared by the test and the request's callback. An empty response means no answer has come yet,
// which keeps waiting apart from an answer that reports a failure.
struct Fetch {
    std::optional<HttpResponse> response;
    bool onMainThread = false;
};

// Starts a GET; the result lands in the returned record.
std::shared_ptr<Fetch> Get(const std::string& url, HttpOptions options = {}) {
    // The callback holds its own shared_ptr to the record, so a late answer still has somewhere to
    // write after the caller has let go of it.
    auto f = std::make_shared<Fetch>();
    const auto main = std::this_thread::get_id();
    HttpClient::Of()->Get(url, options, [f, main](const HttpResponse& r) {
        f->response = r;
        f->onMainThread = std::this_thread::get_id() == main;
    });
    return f;
}

// If no answer comes in time, the failure is recorded and a default response is returned, so the
// checks that follow have something to read instead of an empty optional.
HttpResponse Wait(test::TestWorld& w, const std::shared_ptr<Fetch>& f) {
    EXPECT_TRUE(test::StepUntil(w, [&] { return f->response.has_value(); }));
    return f->response.value_or(HttpResponse{});
}

TEST(HttpUrls, OnlyHttpHttpsAndFileAreFetchedAndOnlyHttpAndHttpsOpened) {
    struct Case {
        const char* url;
        bool fetchable;
        bool web;
    } cases[] = {
        {"http://127.0.0.1:8080/a.json", true, true},
        {"HTTPS://example.com/x", true, true},
        {"file:///tmp/remote.json", true, false},
        {"ftp://example.com/x", false, false},
        {"javascript:alert(1)", false, false},
        {"gopher://x", false, false},
        {"http://exa mple.com", false, false},
        {"http://example.com/\n", false, false},
        {"example.com/x", false, false},
        {"https://", true, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsFetchableUrl(c.url), c.fetchable) << c.url;
        EXPECT_EQ(platform::IsWebUrl(c.url), c.web) << c.url;
    }
}

TEST(Http, ADocumentFromTheLoopbackServerArrivesOnTheMainThreadAfterGet) {
    test::TestWorld w;
    test::LoopbackHttpServer server;
    server.Serve("/doc.json", {200, R"({"a": 1})"});
    auto f = Get(server.Url("/doc.json"));
    EXPECT_FALSE(f->response) << "never inside Get";
    // The request counts as in flight from the call to Get until its answer has been delivered, so
    // the count goes from 1 here to 0 after Wait.
    EXPECT_EQ(HttpClient::Of()->InFlight(), 1u);
    HttpResponse r = Wait(w, f);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"a": 1})");
    EXPECT_TRUE(f->onMainThread);
    EXPECT_EQ(HttpClient::Of()->InFlight(), 0u);
}

TEST(Http, FailuresComeBackAsAnswersWithTheirReason) {
    test::TestWorld w;
    test::LoopbackHttpServer server;
    server.Serve("/error", {500, "boom"});
    server.Serve("/big", {200, std::string(5000, 'x')});
    // After the status and the body, the third field makes the server hang and the fourth is the
    // address a redirect points to.
    server.Serve("/to-file", {302, "", false, "file:///etc/hostname"});
    server.Serve("/to-doc", {302, "", false, server.Url("/doc")});
    server.Serve("/doc", {200, "here"});
    HttpOptions small;
    small.maxResponseBytes = 1000;

    // Nothing is served under this path, so the server answers 404. A status like this clears ok
    // and becomes the error text, and no body is passed on.
    HttpResponse r = Wait(w, Get(server.Url("/missing")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.error, "HTTP status 404");
    EXPECT_TRUE(r.body.empty());

    r = Wait(w, Get(server.Url("/error")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 500);

    // The served body is 5000 bytes against a cap of 1000, so a status of 200 is still turned into
    // a failure.
    r = Wait(w, Get(server.Url("/big"), small));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("larger than 1000 bytes"), std::string::npos) << r.error;

    // A redirect may lead to http and https, never to a file.
    r = Wait(w, Get(server.Url("/to-file")));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    r = Wait(w, Get(server.Url("/to-doc")));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "here");

    // No server answers here. A failed connection must carry a reason but must not be marked as a
    // timeout.
    r = Wait(w, Get(test::DeadUrl()));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.error.empty());

    // Refused before any connection, still answered later like the rest.
    auto f = Get("ftp://127.0.0.1/x");
    EXPECT_FALSE(f->response);
    r = Wait(w, f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "only http, https and file addresses are fetched");
}

TEST(Http, APostCarriesItsBodyToAWebAddressAndFollowsNoRedirect) {
    test::TestWorld w;
    test::LoopbackHttpServer server;
    server.Serve("/collect", {204});
    server.Serve("/moved", {307, "", false, server.Url("/collect")});
    auto post = [&](const std::string& url, std::string body) {
        auto f = std::make_shared<Fetch>();
        HttpClient::Of()->Post(url, std::move(body), "application/x-ndjson", {},
                               [f](const HttpResponse& r) { f->response = r; });
        return f;
    };
    HttpResponse r = Wait(w, post(server.Url("/collect"), "{\"a\":1}\n{\"b\":2}\n"));
    EXPECT_TRUE(r.ok) << r.error;
    // The two lines arrive as one body, with their newlines unchanged.
    EXPECT_EQ(server.Bodies("/collect"), std::vector<std::string>{"{\"a\":1}\n{\"b\":2}\n"});

    // A 307 asks the client to repeat the request, body included, at the new address. The POST
    // stops there and reports the 307 itself, so the single hit on /collect is the one from the
    // first post.
    r = Wait(w, post(server.Url("/moved"), "x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 307);
    EXPECT_EQ(server.Hits("/collect"), 1) << "the body is not sent on to where it points";

    // A scheme that Get accepts is refused for Post.
    r = Wait(w, post("file:///tmp/analytics.jsonl", "x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "only http and https addresses take a POST");
}

TEST(Http, AHangingServerIsCutOffByTheTimeoutWhileFramesGoOn) {
    test::TestWorld w;
    test::LoopbackHttpServer server;
    server.Serve("/hang", {200, "", true});
    HttpOptions quick;
    quick.timeoutSeconds = 0.3;
    // Taken before the request starts, so the difference at the end counts the frames stepped
    // during the 0.3 second wait. A Get that blocked the main thread would leave it near zero.
    const int64_t before = platform::Time::FrameCount();
    auto f = Get(server.Url("/hang"), quick);
    HttpResponse r = Wait(w, f);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut) << r.error;
    // One hit shows that the request did reach the server and was not retried after the timeout.
    EXPECT_EQ(server.Hits("/hang"), 1);
    // The world kept stepping while the request hung.
    EXPECT_GT(platform::Time::FrameCount() - before, 10);
}

TEST(Http, FileAddressesAreReadWithTheSameCap) {
    test::TestWorld w;
    const std::string dir = test::ScratchDir("http-file");
    std::ofstream(dir + "/doc.json") << R"({"k": "v"})";
    // The folder path begins with a slash, which gives the three slashes of a file address with no
    // host.
    HttpResponse r = Wait(w, Get("file://" + dir + "/doc.json"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, R"({"k": "v"})");
    r = Wait(w, Get("file://" + dir + "/none.json"));
    EXPECT_FALSE(r.ok);
    HttpOptions tiny;
    // The document is 10 bytes long, so a cap of 4 must refuse it even though the file exists.
    tiny.maxResponseBytes = 4;
    r = Wait(w, Get("file://" + dir + "/doc.json", tiny));
    EXPECT_FALSE(r.ok);
}

// The server and the flag live outside the inner block, so both outlast the first world. The
// second world is given a dispatcher and stepped, so that an answer left over from the first would
// have its chance to run.
TEST(Http, AnAnswerDueAfterTheWorldEndedNeverRuns) {
    test::LoopbackHttpServer server;
    server.Serve("/hang", {200, "", true});
    bool ran = false;
    {
        test::TestWorld w;
        HttpClient::Of()->Get(server.Url("/hang"), [&](const HttpResponse&) { ran = true; });
        w.Step(2);
    }
    test::TestWorld next;
    platform::ThreadDispatcher::Ensure();
    next.Step(5);
    EXPECT_FALSE(ran);
}

}  // namespace
