/*
 * Keeps one logic and one render sample per frame and turns them into percentiles when asked.
 * Sorting works on a by-value copy, so the stored samples stay in recording order and more can be
 * added after a report.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

void FrameStats::Add(double logicSeconds, double renderSeconds) {
    logic_.push_back(static_cast<float>(logicSeconds));
    render_.push_back(static_cast<float>(renderSeconds));
}

FrameStats::Spread FrameStats::SpreadOf(std::vector<float> samples) {
    Spread s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    // Nearest rank: the smallest sample with at least p % of the samples at or below it.
    auto rank = [&](double p) {
        // With 10 samples, p50 gives rank 5 and index 4, while p99 rounds 9.9 up to rank 10, the
        // worst frame.
        const auto r = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
        return samples[std::clamp<size_t>(r, 1, n) - 1];
    };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    s.max = samples.back();
    return s;
}

std::string FrameStats::Report(double wallSeconds, bool withRender) const {
    const double fps = wallSeconds > 0 ? static_cast<double>(Frames()) / wallSeconds : 0.0;
    char line[256];
    const Spread l = Logic();
    int n = std::snprintf(line, sizeof line,
                          "railshot: stats frames=%zu fps=%.1f logic_ms p50=%.3f p99=%.3f max=%.3f",
                          Frames(), fps, l.p50 * 1e3, l.p99 * 1e3, l.max * 1e3);
    // snprintf returns the length it wanted, so after an error or a cut line `line + n` would not
    // be a valid place to append.
    if (withRender && n > 0 && static_cast<size_t>(n) < sizeof line) {
        const Spread r = Render();
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n),
                      " render_ms p50=%.3f p99=%.3f max=%.3f", r.p50 * 1e3, r.p99 * 1e3,
                      r.max * 1e3);
    }
    return line;
}

}  // namespace app
