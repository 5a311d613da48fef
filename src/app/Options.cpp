/*
 * Turns the command line into an Options struct in two passes. CLI11 first checks single values
 * with the validators below and writes most of them straight into the struct. The second pass then
 * splits the KEY=VALUE pairs, reads the window size and applies the rules that span several
 * options, which can only be judged once everything is parsed. Each refusal prints one line to
 * stderr and returns 2, possibly with the struct already partly filled.
 */
#include "app/Options.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

namespace app {

namespace {
// "--seconds: expects a number >= 0, got 'x'" rather than CLI11's own range text. Infinity
// and NaN are refused: a run bounded by them would never end.
CLI::Validator NonNegative() {
    // CLI11 takes an empty string from a validator as a pass and other text as the error message.
    return CLI::Validator(
        [](std::string& s) -> std::string {
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            // strtod stops at the first character it can't use, so "5s" leaves `end` on the 's'
            // and is refused. Empty text needs its own test because there `end` already points at
            // the terminator. A huge value such as 1e999 overflows to infinity and fails the
            // finite test.
            if (s.empty() || *end != '\0' || !std::isfinite(v) || !(v >= 0))
                return "expects a finite number >= 0, got '" + s + "'";
            return {};
        },
        "NUMBER>=0");
}
// %g drops trailing zeros, so the limits 0.0001 and 1.0 read as "0.0001" and "1" in help and error
// text.
std::string Shown(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
// A number in [lo, hi]; NaN is never inside.
CLI::Validator Between(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& s) -> std::string {
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            // The range test is negated as a whole, since comparisons with NaN are false: writing
            // it as `v < lo || v > hi` would let NaN through.
            if (s.empty() || *end != '\0' || !(v >= lo && v <= hi))
                return "expects a number from " + Shown(lo) + " to " + Shown(hi) + ", got '" + s +
                       "'";
            return {};
        },
        "NUMBER in [" + Shown(lo) + " - " + Shown(hi) + "]");
}
// A preferences file is a regular file or nothing yet: a folder, a device or a pipe would be
// read (a pipe with no writer never answers) and then replaced by the first save.
CLI::Validator PrefsFile() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            struct stat st {};
            // A failing stat counts as "nothing there yet" and passes. stat follows symbolic
            // links, so a link to a regular file is accepted too.
            if (::stat(s.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
                return "expects a regular file (or none yet), but '" + s + "' is not one";
            return {};
        },
        "FILE");
}
}  // namespace

// Fields whose option is absent keep the defaults they had in `o`, so the caller's struct supplies
// the default values.
int ParseOptions(int argc, char** argv, Options* o) {
    CLI::App cli{"Railshot: a one-finger, on-rails shooter.", "railshot"};
    cli.add_flag("--headless", o->headless, "Run without a window (fixed time step)");
    cli.add_option("--scene", o->scene, "Start at this build index of assets/scenes/build.json")
        ->check(NonNegative());
    cli.add_option("--scene-file", o->sceneFile, "Start with this scene file instead")
        ->check(CLI::ExistingFile);
    cli.add_option("--seconds", o->seconds, "Stop after this many seconds of play (unscaled)")
        ->check(NonNegative());
    auto* dt = cli.add_option("--dt", o->dt,
                              "Frame time in seconds (default 1/60 headless); in a window, "
                              "steps the game by it whatever the clock says")
                   ->check(Between(0.0001, 1.0));
    cli.add_option("--script", o->script, "Feed scripted input from this file")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", o->trace, "Write every bus event and scene load as JSON lines");
    cli.add_option("--prefs", o->prefs, "Preferences file (default: the user's data folder)")
        ->check(PrefsFile());
    // CLI11 keeps a reference to this vector and fills it during parse, so it has to live until
    // then; `configs` and `size` below work the same way.
    std::vector<std::string> sets;
    cli.add_option("--set", sets, "Seed a preference before start: KEY=VALUE (int, float or text)");
    std::vector<std::string> configs;
    cli.add_option("--config", configs,
                   "Override a setting of assets/config/services.json: KEY=VALUE "
                   "(e.g. consent.geography=US-California)");
    cli.add_option("--seed", o->seed, "Seed of the random generator (default 1)");
    cli.add_flag("--autoplay", o->autoplay, "Let the bot play");
    cli.add_flag("--campaign", o->campaign,
                 "The bot plays the whole campaign from a fresh install (scene 0) and prints a "
                 "table of its levels (implies --autoplay; preferences in a fresh file unless "
                 "--prefs names one)");
    cli.add_flag("--validate", o->validate, "Check every scene of the build list and exit");
    cli.add_option("--levels", o->levels, "With --autoplay: stop after this many finished levels")
        ->check(CLI::PositiveNumber);
    cli.add_option("--mission", o->mission,
                   "With --autoplay: open the mission map from the menu and play side mission K "
                   "(0-based), then go home")
        ->check(CLI::NonNegativeNumber);
    // The handle is kept so that --at can require --screenshot: a time without a picture to save
    // is a parse error.
    auto* shot = cli.add_option("--screenshot", o->screenshot, "Save a PNG of the frame at --at");
    cli.add_option("--at", o->screenshotAt, "Game time of the screenshot in seconds")
        ->needs(shot)
        ->check(NonNegative());
    std::string size;
    cli.add_option("--size", size, "Window size WxH (default 540x960)");
    cli.add_flag("--touch", o->touch, "Read touch input (the mouse is finger 0)");
    cli.add_flag("--verbose", o->verbose, "Print info and debug log lines");
    cli.add_flag("--stats", o->stats,
                 "At exit print frames, fps and the game logic and drawing time per frame "
                 "(median, 99th percentile, worst)");
    cli.add_option("--assets", o->assets, "The content folder (default: assets/)");
    cli.add_option("--audio-out", o->audioOut,
                   "Headless: mix the run's sound into this WAV file (48 kHz, 16-bit stereo)");
    try {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // be reported as a bad option.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::printf("%s", cli.help().c_str());
        return -1;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "railshot: %s (see --help)\n", e.what());
        return 2;
    }
    for (const auto& s : sets) {
        auto eq = s.find('=');
        // The first '=' splits the pair, so "a=b=c" gives key "a" and value "b=c". An empty key is
        // refused, but an empty value is allowed.
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "railshot: --set expects KEY=VALUE, got '%s'\n", s.c_str());
            return 2;
        }
        // A value read as a float must be one a preference can hold ("nan", "inf" and 1e39 are
        // not).
        const std::string value = s.substr(eq + 1);
        char* end = nullptr;
        const float f = std::strtof(value.c_str(), &end);
        // Only text that strtof consumes to its end is judged as a number: "12abc" stops early and
        // passes as plain text, while "1e39" is read whole, overflows to infinity and is refused.
        if (!value.empty() && *end == '\0' && !std::isfinite(f)) {
            std::fprintf(stderr, "railshot: --set expects a finite number, got '%s'\n", s.c_str());
            return 2;
        }
        o->set.emplace_back(s.substr(0, eq), value);
    }
    // Counts uses of the option instead of comparing values, so an explicit --dt equal to the
    // default still fixes the step in a window.
    o->fixedDt = dt->count() > 0;
    for (const auto& s : configs) {
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "railshot: --config expects KEY=VALUE, got '%s'\n", s.c_str());
            return 2;
        }
        // Values get no numeric check here, unlike those of --set; they are handed on as text.
        o->config.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        // "540x960" fills w=540, x='x' and h=960. The count of 3 is tested first, so the later
        // tests only look at values that were really read. Both sides must lie between 64 and
        // 8192, limits included.
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') ||
            w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "railshot: --size expects WxH such as 540x960, got '%s'\n",
                         size.c_str());
            return 2;
        }
        o->width = w;
        o->height = h;
    }
    // Tested after the parse so that --audio-out and --headless may come in either order.
    if (!o->audioOut.empty() && !o->headless) {
        std::fprintf(stderr, "railshot: --audio-out records a --headless run\n");
        return 2;
    }
    if (o->campaign) {
        // `scene` is an optional, so even an explicit "--scene 0" is refused here, although it
        // names the scene a campaign starts from.
        if (o->scene || !o->sceneFile.empty()) {
            std::fprintf(stderr,
                         "railshot: --campaign starts at the start-up scene (no --scene)\n");
            return 2;
        }
        // Set here so that code testing only `autoplay` also sees a campaign as a bot run.
        o->autoplay = true;
    }
    // Either option alone is fine; both together would leave the starting scene ambiguous. A
    // campaign with either one has already returned above with its own message.
    if (o->scene && !o->sceneFile.empty()) {
        std::fprintf(stderr, "railshot: give --scene or --scene-file, not both\n");
        return 2;
    }
    return 0;
}

}  // namespace app
