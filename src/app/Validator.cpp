/*
 * Loads each scene of the build list into a world of its own and runs the registered scene checks
 * on it, then runs the project checks once, gathering everything into one list of problems. A
 * scene that fails to load adds its error and the loop goes on, so one run reports as much as it
 * can. The preferences store is closed and reset before the first load, because loading can write
 * to it. RunValidation prints the list and turns it into an exit code.
 */
#include "app/Validator.h"

#include <cstdio>

#include "platform/scene/ContentCheck.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Prefs.h"

namespace app {

std::vector<platform::ContentProblem> ValidateContent(int* scenesChecked) {
    using namespace platform;
    std::vector<ContentProblem> problems;
    // Scenes run their creation hooks while they load: keep whatever they store in memory.
    PrefsStore::Close();
    PrefsStore::ResetForTests();
    // Each component remembers where it was written, so a problem names its JSON path.
    ContentOrigins::SetRecording(true);
    // Turns recording off on every way out, including the early return when the build list cannot
    // be read.
    struct StopRecording {
        ~StopRecording() { ContentOrigins::SetRecording(false); }
    } stopRecording;
    std::vector<std::string> buildList;
    {
        World probe;
        std::string err;
        if (!probe.LoadBuildList(&err)) {
            problems.push_back({{}, {}, err, {}});
            return problems;
        }
        buildList = probe.BuildList();
    }
    int checked = 0;
    for (int i = 0; i < static_cast<int>(buildList.size()); ++i) {
        const std::string file = Assets::Path("scenes/" + buildList[static_cast<size_t>(i)]);
        World world;
        std::string err;
        // Each world is new and needs the list before it can load by index; the probe has already
        // reported a failure to read it, so no error is collected here.
        world.LoadBuildList(nullptr);
        if (!world.LoadScene(i, &err)) {
            problems.push_back({file, {}, err, {}});
            continue;
        }
        ++checked;
        ContentReport report(file);
        for (const auto& c : ContentChecks::All())
            if (c.scene) c.scene(world, i, report);
        problems.insert(problems.end(), report.Problems().begin(), report.Problems().end());
        // Stored values and recorded origins from this scene must not carry over into the checks
        // of the next.
        PrefsStore::ResetForTests();
        ContentOrigins::Clear();
    }
    ContentReport project(Assets::Path("data"));
    for (const auto& c : ContentChecks::All())
        if (c.project) c.project(buildList, project);
    problems.insert(problems.end(), project.Problems().begin(), project.Problems().end());
    if (scenesChecked) *scenesChecked = checked;
    return problems;
}

int RunValidation() {
    int scenes = 0;
    auto problems = ValidateContent(&scenes);
    for (const auto& p : problems) {
        // A loader's message names its file itself (the scene, or a template in it).
        if (p.file.empty() || (p.objectPath.empty() && p.message.rfind(p.file + ": ", 0) == 0))
            std::printf("%s\n", p.message.c_str());
        else if (!p.jsonPath.empty())
            std::printf("%s: %s (%s): %s\n", p.file.c_str(), p.jsonPath.c_str(),
                        p.objectPath.c_str(), p.message.c_str());
        else if (p.objectPath.empty())
            std::printf("%s: %s\n", p.file.c_str(), p.message.c_str());
        else
            std::printf("%s: %s: %s\n", p.file.c_str(), p.objectPath.c_str(), p.message.c_str());
    }
    std::printf("validate: %d scenes checked, %zu problem%s\n", scenes, problems.size(),
                problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

}  // namespace app
