// Checks of the missions' content for `railshot --validate`.
#include <algorithm>

#include "missions/MissionController.h"
#include "missions/MissionData.h"
#include "missions/MissionLevelButton.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"
#include "platform/storage/DataAssets.h"

// Every mission loads a scene of the build list by name, and a stars key is its name: names
// are unique.
RAILSHOT_PROJECT_CHECK(MissionCatalog, buildList, report) {
    auto data = platform::DataAssets::Read<MissionData>("MissionData", nullptr);
    if (!data) return;  // the catalog's own load reports it
    const std::string file = platform::DataAssets::Path("MissionData");
    for (size_t i = 0; i < data->_levels.size(); ++i) {
        const MissionModel& m = data->_levels[i];
        const std::string where = "mission " + std::to_string(i) + " (" + m.name + ")";
        // Build list entries are compared with their ".json" ending, which sceneName leaves out: a
        // mission with sceneName "Roof" needs the entry "Roof.json".
        const bool listed =
            std::find(buildList.begin(), buildList.end(), m.sceneName + ".json") != buildList.end();
        if (!listed)
            report.ProblemIn(file,
                             where + ": its scene '" + m.sceneName + "' is not in the build list");
        // Looking only at earlier missions reports an equal pair once, on the later one. Three
        // missions with the same name give three problems: 1 with 0, 2 with 0 and 2 with 1.
        for (size_t j = 0; j < i; ++j)
            if (data->_levels[j].name == m.name)
                report.ProblemIn(file, where + ": the name is also mission " + std::to_string(j) +
                                           "'s (they would share their stars)");
        // StarsFor gives a star when the limit is at least the result, so with a limit of 0 a
        // finish of one second or one shot could not earn it.
        if (m.recommedTime < 1 || m.recommedBulletCount < 1)
            report.ProblemIn(file, where + ": the time and shot limits must be at least 1");
    }
    // GetSprite answers an empty string past the end of the list, so a short list would otherwise
    // go unnoticed until a button asked for its picture.
    if (data->_buttonSprites.size() < 3)
        report.ProblemIn(file, "_buttonSprites needs three pictures (locked, next, completed)");
}

// The map has a button with three stars for every mission and enough difficulty stars for the
// hardest one.
RAILSHOT_SCENE_CHECK(MissionMapButtons, world, index, report) {
    auto data = platform::DataAssets::Read<MissionData>("MissionData", nullptr);
    if (!data) return;
    for (MissionController* map : world.FindObjectsOfType<MissionController>(true)) {
        // Starts at 0, so an empty catalog asks for no difficulty stars.
        int hardest = 0;
        for (const MissionModel& m : data->_levels) hardest = std::max(hardest, m.difficulty);
        // OpenPopUp stops at the end of `_stars`: a difficulty of 5 with three star objects would
        // light only three, hiding the real difficulty.
        if (hardest > static_cast<int>(map->_stars.size()))
            report.Problem(map, "a mission has " + std::to_string(hardest) +
                                    " difficulty stars, the pop-up shows " +
                                    std::to_string(map->_stars.size()));
        platform::RectTransform* content = map->_content.Get();
        // Stays 0 when no content is wired, so a catalog with missions is then reported as lacking
        // buttons.
        int buttons = 0;
        if (content)
            for (platform::Transform* child : content->transform().Children())
                if (auto* b = child->GetObject()->GetComponent<MissionLevelButton>()) {
                    // Only children directly under the content are counted, and those without a
                    // MissionLevelButton are passed over.
                    ++buttons;
                    if (b->_stars.size() < 3) report.Problem(b, "a map button needs three stars");
                }
        // Spare buttons are accepted; only a shortage is a problem.
        if (buttons < data->GetLevelsCount())
            report.Problem(map, "the map has " + std::to_string(buttons) + " buttons for " +
                                    std::to_string(data->GetLevelsCount()) + " missions");
    }
}
