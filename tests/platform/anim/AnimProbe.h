#pragma once
// Components that animation events and timeline signals call in the tests: every call is
// written down as "Op arg".
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace test {

class AnimProbe : public platform::Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Push(float f);
    // Sets a trigger on the animator of the same object (an event feeding the state machine).
    void Trigger(const std::string& name);
    // Jumps the animator of the same object to a state (an event that ends the pass).
    void Jump(const std::string& state);
    // Switches its own object off.
    void Off() { GetObject()->SetActive(false); }
    int Count(const std::string& call) const;
};

// A second receiver with an operation of the same name, for the component filter.
class AnimProbeOther : public platform::Component {
public:
    std::vector<std::string> calls;
    void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
};

}  // namespace test
