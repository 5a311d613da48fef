#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Everything the command line can ask for.
struct Options {
    bool headless = false;
    std::optional<int> scene;  // build index to start at (default 0)
    std::string sceneFile;     // or a scene file outside the build list
    double seconds = 0;        // headless: stop after this much game time (0 = until quit)
    float dt = 1.f / 60.f;     // headless frame time
    bool fixedDt = false;      // --dt given: a window steps the game by dt too
    std::string script;
    std::string trace;
    std::string prefs;
    std::vector<std::pair<std::string, std::string>> set;     // --set KEY=VALUE
    std::vector<std::pair<std::string, std::string>> config;  // --config KEY=VALUE
    uint64_t seed = 1;
    bool autoplay = false;
    bool validate = false;
    int levels = 1;
    int mission = -1;  // --mission K: the bot plays side mission K (0-based) from the map
    // The bot plays the whole campaign from a fresh install (scene 0) and prints its table.
    bool campaign = false;
    std::string screenshot;
    double screenshotAt = 0;
    int width = 540, height = 960;
    bool touch = false;
    bool verbose = false;
    bool stats = false;  // print frame-time figures at exit
    std::string assets;
    std::string audioOut;  // headless: mix the run's sound into this WAV file
};

// Parses argv. Returns 0 to run, or the exit code to leave with (after --help: 0; after a
// bad option: 2, with its one-line message printed).
int ParseOptions(int argc, char** argv, Options* out);

}  // namespace app
