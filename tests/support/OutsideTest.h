#pragma once
// Helpers for tests of the outside services: a tiny HTTP server on 127.0.0.1 that the test
// starts itself (no network needed), stepping a world until an answer has come, and a clean
// slate of every service's process-wide state.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TestWorld.h"

namespace test {

class LoopbackHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        bool hang = false;     // accept, read the request, never answer
        std::string location;  // a Location header (redirects)
        int failFirst = 0;     // the first N requests get `failStatus` instead
        int failStatus = 500;
        Route(int s = 200, std::string b = {}, bool h = false, std::string l = {})
            : status(s), body(std::move(b)), hang(h), location(std::move(l)) {}
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Serve(const std::string& path, Route route);
    // http://127.0.0.1:<port><path>
    std::string Url(const std::string& path) const;
    int Port() const { return port_; }
    // Requests seen for a path.
    int Hits(const std::string& path);
    // The bodies of the requests to a path that were answered with the route's own status.
    std::vector<std::string> Bodies(const std::string& path);

private:
    void Loop();
    void Answer(int fd);

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::vector<std::string>> bodies_;
    std::vector<int> held_;  // connections of hanging routes
};

// An address on 127.0.0.1 where nothing listens (the connection is refused at once).
std::string DeadUrl(const std::string& path = "/");

// Steps frames (sleeping a little between them) until `done` or `wallSeconds` of wall-clock
// time have passed. True when done.
bool StepUntil(TestWorld& w, const std::function<bool()>& done, double wallSeconds = 10.0);

// Puts every outside service and the consent flow back to a fresh launch: settings, the
// stand-ins, the device facts, the URL opener, the flow's shared state. Again on destruction.
class FreshServices {
public:
    FreshServices();
    ~FreshServices();
    static void Reset();
};

}  // namespace test
