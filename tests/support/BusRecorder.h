#pragma once
// Records every raise of the game's event bus while it lives (through the bus's raise
// observer; the observer that was installed before comes back when the recorder goes).
//   test::BusRecorder bus;
//   ...
//   EXPECT_EQ(bus.Count("OnGameStart"), 1);
//   EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnWin", "OnFinishLevel"}));
#include <string>
#include <vector>

#include "core/EventManager.h"

namespace test {

class BusRecorder {
public:
    struct Raise {
        std::string event;
        bool hasArg = false;
        int arg = 0;
    };

    BusRecorder();
    ~BusRecorder();
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    const std::vector<Raise>& Raises() const { return raises_; }
    // Event names in raise order.
    std::vector<std::string> Names() const;
    int Count(const std::string& event) const;
    // The arguments of every raise of `event` (OnSetFilter).
    std::vector<int> Args(const std::string& event) const;
    void Clear() { raises_.clear(); }

private:
    static void Observe(const char* name, bool hasArg, int arg);
    std::vector<Raise> raises_;
    EventRaiseObserver previous_;
    BusRecorder* outer_;
};

}  // namespace test
