// Content checks of sound: every sound file loads, and a scene hears from one place.
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"
#include "platform/storage/Assets.h"

namespace platform {

RAILSHOT_SCENE_CHECK(AudioListeners, world, index, report) {
    int listeners = 0;
    for (AudioListener* l : world.FindObjectsOfType<AudioListener>())
        if (l->Enabled() && ++listeners == 2)
            report.Problem(l->GetObject(), "a second AudioListener (only the first is heard)");
}

// A broken file would otherwise fail only when its sound is first played.
RAILSHOT_PROJECT_CHECK(AudioFiles, buildList, report) {
    namespace fs = std::filesystem;
    const fs::path root = Assets::Path("audio");
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".wav") continue;
        std::string err;
        if (!AudioClip::FromWavFile(it->path().string(), &err))
            report.ProblemIn(it->path().string(), err);
    }
}

}  // namespace platform
