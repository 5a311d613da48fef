// The desktop's browser for web addresses (the URL opener checked them first).
#include <SDL.h>

#include "app/Backend.h"

namespace app {

std::function<bool(const std::string& url)> DesktopUrlOpener() {
    return [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

}  // namespace app
