#pragma once
// How long each frame took: the game logic (input and the world's step) and the drawing,
// summed up as the median, the 99th percentile and the worst frame, so a hitch shows even
// when the median looks fine. `railshot --stats` prints it at exit; the benchmarks use it
// for the frames of a whole level.
#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    struct Spread {
        double p50 = 0, p99 = 0, max = 0;  // seconds
    };

    void Add(double logicSeconds, double renderSeconds = 0.0);
    size_t Frames() const { return logic_.size(); }
    Spread Logic() const { return SpreadOf(logic_); }
    Spread Render() const { return SpreadOf(render_); }
    // One line: frames, frames per second over `wallSeconds`, and the logic (and, with
    // `withRender`, drawing) times in milliseconds.
    std::string Report(double wallSeconds, bool withRender) const;

    // Nearest-rank percentiles of the samples (all zero when there are none).
    static Spread SpreadOf(std::vector<float> samples);

private:
    std::vector<float> logic_, render_;
};

}  // namespace app
