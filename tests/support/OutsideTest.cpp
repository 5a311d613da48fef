/*
 * Runs a small HTTP server on a thread of its own for tests of the outside services, beside
 * helpers for a refused address, a bounded wait and a reset of shared service state. The
 * constructor binds the socket and starts the thread; Loop takes one connection at a time and
 * Answer reads the request, counts it, picks the route and replies. Routes, hit counts and bodies
 * are shared with the test's thread under one mutex, so routes can be changed while the server
 * runs.
 */
#include "support/OutsideTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/outside/Ads.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Consent.h"
#include "platform/outside/Device.h"
#include "platform/outside/DeviceStatus.h"
#include "platform/outside/RemoteConfig.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/outside/UrlOpener.h"
#include "services/AdControl.h"
#include "services/AdMediationInit.h"
#include "services/GdprManager.h"

namespace test {

LoopbackHttpServer::LoopbackHttpServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so test processes running side by side do not
    // collide; getsockname below tells which one it was.
    a.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, because Loop uses the listening socket at once.
    thread_ = std::thread([this] { Loop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    // Joined before the sockets are closed, so Loop cannot poll a closed descriptor and `held_`
    // can be read here without a lock.
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listen_);
}

void LoopbackHttpServer::Serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    // Replaces the route but not the hit count: after two requests, a new route with `failFirst` 3
    // fails just one more.
    routes_[path] = std::move(route);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
}

std::vector<std::string> LoopbackHttpServer::Bodies(const std::string& path) {
    std::lock_guard lock(mutex_);
    return bodies_[path];
}

void LoopbackHttpServer::Loop() {
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        // The 20 ms limit brings the loop back to `stop_`, so the destructor does not wait for a
        // connection that never comes.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd >= 0) Answer(fd);
    }
}

void LoopbackHttpServer::Answer(int fd) {
    std::string request;
    char buf[1024];
    // Ends at the blank line after the headers, at 16384 bytes, when the client closes, or after a
    // second of silence; whatever has arrived is then answered.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) break;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    // A body as long as its Content-Length (a POST).
    const size_t headEnd = request.find("\r\n\r\n");
    size_t length = 0;
    // The header must lie before the blank line, so the same text inside a body is not taken for
    // it. The 16 skips "Content-Length: " to reach the digits.
    if (size_t at = request.find("Content-Length: "); at != std::string::npos && at < headEnd)
        length = std::strtoul(request.c_str() + at + 16, nullptr, 10);
    // The reads above may already have taken in part of the body. The loop below fetches the rest,
    // up to 1 MiB.
    std::string body = headEnd == std::string::npos ? "" : request.substr(headEnd + 4);
    while (body.size() < length && body.size() < (1u << 20)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) break;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        body.append(buf, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path = "/";
    size_t sp = request.find(' ');
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so 6 - 3 - 1 = 2 characters from index 4
    // give "/a". A query string stays part of the path.
    if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    Route route;
    bool known = false;
    {
        // The route is copied under the lock and the reply sent without it, so a slow client does
        // not block the test's own calls.
        std::lock_guard lock(mutex_);
        const int hit = ++hits_[path];
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            route = it->second;
            known = true;
            // With `failFirst` 2, hits 1 and 2 get `failStatus` and hit 3 is the first whose body
            // is recorded.
            if (hit <= route.failFirst)
                route.status = route.failStatus;
            else
                bodies_[path].push_back(body);
        }
    }
    if (!known) route = Route{404, "no such page", false, {}};
    if (route.hang) {
        // Kept open until the destructor, so the client meets silence rather than a closed
        // connection, while Loop goes on to the next one.
        held_.push_back(fd);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) +
                       " X\r\nContent-Length: " + std::to_string(route.body.size()) +
                       "\r\nConnection: close\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    head += "\r\n";
    const std::string reply = head + route.body;
    size_t sent = 0;
    while (sent < reply.size()) {
        // MSG_NOSIGNAL makes a client that has gone an error return instead of a SIGPIPE that
        // would end the test process. A call may send only part of the data, hence the loop.
        ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

std::string DeadUrl(const std::string& path) {
    // Bind a port, learn it, close it: nothing listens there any more.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + path;
}

bool StepUntil(TestWorld& w, const std::function<bool()>& done, double wallSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is checked before the deadline, so one that already holds costs no frame. The
    // limit is wall time because answers come from real sockets, while the world moves in fixed
    // steps.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        w.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void FreshServices::Reset() {
    platform::ServiceSettings::Reset();
    platform::RemoteConfigService::SetInstanceForTests(nullptr);
    platform::ConsentPlatform::SetInstanceForTests(nullptr);
    platform::Device::SetInteractive(false);
    platform::UrlOpener::Install(nullptr);
    GdprManager::ResetForTests();
    AdMediationInit::ResetForTests();
    platform::AdMediationService::SetInstanceForTests(nullptr);
    platform::CloudAnalytics::SetInstanceForTests(nullptr);
    platform::GameAnalytics::SetInstanceForTests(nullptr);
    platform::Attribution::SetInstanceForTests(nullptr);
    platform::SocialSdk::SetInstanceForTests(nullptr);
    platform::DeviceStatus::ResetForTests();
    AdControl::RemoveAllListeners();
}

FreshServices::FreshServices() {
    Reset();
}
FreshServices::~FreshServices() {
    Reset();
}

}  // namespace test
