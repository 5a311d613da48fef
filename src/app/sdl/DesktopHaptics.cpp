// The desktop's vibration: a rumble on the first haptic device SDL finds (a game controller
// with rumble, a phone's motor under SDL's Android port). Without one the log line is all.
#include <SDL.h>

#include "app/Backend.h"

namespace app {

std::function<bool(float strength, int milliseconds)> DesktopHaptics() {
    return [](float strength, int milliseconds) {
        static SDL_Haptic* device = [] {
            SDL_Haptic* h = nullptr;
            if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
                h = SDL_HapticOpen(0);
                if (h && SDL_HapticRumbleInit(h) != 0) {
                    SDL_HapticClose(h);
                    h = nullptr;
                }
            }
            return h;
        }();
        return device &&
               SDL_HapticRumblePlay(device, strength, static_cast<Uint32>(milliseconds)) == 0;
    };
}

}  // namespace app
