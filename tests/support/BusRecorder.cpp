/*
 * Collects the event bus's raises in the newest living recorder. The bus calls a plain function,
 * so a file-wide pointer leads from there to the recorder. Constructors save the earlier pointer
 * and observer and destructors put them back, so nested recorders must end in reverse order.
 */
#include "support/BusRecorder.h"

namespace test {
namespace {
BusRecorder* g_current = nullptr;
}

BusRecorder::BusRecorder() : previous_(EventManager::RaiseObserver()), outer_(g_current) {
    g_current = this;
    EventManager::SetRaiseObserver(&BusRecorder::Observe);
}

BusRecorder::~BusRecorder() {
    g_current = outer_;
    EventManager::SetRaiseObserver(previous_);
}

void BusRecorder::Observe(const char* name, bool hasArg, int arg) {
    // While an inner recorder lives, the outer one gets nothing.
    if (g_current) g_current->raises_.push_back({name, hasArg, arg});
}

std::vector<std::string> BusRecorder::Names() const {
    std::vector<std::string> out;
    for (auto& r : raises_) out.push_back(r.event);
    return out;
}

int BusRecorder::Count(const std::string& event) const {
    int n = 0;
    for (auto& r : raises_) n += r.event == event;
    return n;
}

std::vector<int> BusRecorder::Args(const std::string& event) const {
    std::vector<int> out;
    for (auto& r : raises_)
        if (r.event == event) out.push_back(r.arg);
    return out;
}

}  // namespace test
