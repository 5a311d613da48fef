#pragma once

namespace platform {

// The size of the screen (window) in pixels. Headless runs use the reference size of the
// UI, 1080 x 1920, unless told otherwise.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static void SetSize(int w, int h) {
        s_width = w > 0 ? w : 1;
        s_height = h > 0 ? h : 1;
    }

private:
    static inline int s_width = 1080;
    static inline int s_height = 1920;
};

}  // namespace platform
