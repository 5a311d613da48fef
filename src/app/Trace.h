#pragma once
// The event trace: one JSON line per bus event and per scene load,
//   {"t":1.250000,"frame":75,"event":"OnShoot"}
//   {"t":0.000000,"frame":0,"event":"SceneLoaded","scene":2,"name":"Level1"}
// Game time and frame come from the engine clock, so the same options give the same file.
#include <cstdio>
#include <string>

namespace app {

class Trace {
public:
    ~Trace();
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    void Event(const char* name, bool hasArg, int arg);
    void SceneLoaded(int buildIndex, const std::string& name);
    void Line(const std::string& json);  // an extra record (bot results)
    void Close();

private:
    void Prefix(const char* name);
    std::FILE* file_ = nullptr;
};

}  // namespace app
