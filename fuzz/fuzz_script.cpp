// The script reader: any bytes are read as a scenario script, and what reads is played into
// the input for a bounded number of frames. A bad line is refused with its file and line; no
// script may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Script.h"
#include "platform/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<app::ScriptCommand> commands;
    std::string error;
    if (!app::ParseScript(text, "fuzz.txt", &commands, &error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    platform::Input::Reset();
    platform::Input::SetTouchMode(false);
    app::ScriptPlayer player(std::move(commands), "fuzz.txt",
                             [](const std::string& path, glm::vec2* centre) {
                                 *centre = {static_cast<float>(path.size()), 1.f};
                                 return path.size() % 2 == 0;
                             });
    for (int frame = 0; frame < 200 && !player.Finished(); ++frame) {
        if (!player.BeforeFrame(1.f / 60.f, &error)) break;
        platform::Input::BeginFrame();
    }
    return 0;
}
