// Checks of the lessons' wiring for `railshot --validate`.
#include "core/GameManager.h"
#include "enemies/EnemyStats.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"
#include "tutorial/DynamiteTutorial.h"
#include "tutorial/Tutorial.h"

// A lesson that starts the level itself needs the level held at start, or a tap during the
// welcome starts it first; each hint it shows must be there.
RAILSHOT_SCENE_CHECK(LessonWiring, world, index, report) {
    for (Tutorial* lesson : world.FindObjectsOfType<Tutorial>(true)) {
        GameManager* gm = world.FindObjectOfType<GameManager>(true);
        if (lesson->autoStart && gm && !gm->stopPlayableAtStart)
            report.Problem(lesson,
                           "the lesson starts the level itself, so the GameManager needs "
                           "stopPlayableAtStart");
        const std::pair<const char*, const platform::Ref<platform::Object>*> hints[] = {
            {"tutorialStart1", &lesson->tutorialStart1},
            {"tutorialStart2", &lesson->tutorialStart2},
            {"tutorial1", &lesson->tutorial1},
            {"tutorial2", &lesson->tutorial2},
            {"tutorial3", &lesson->tutorial3},
            {"tutorial4", &lesson->tutorial4}};
        for (const auto& [name, hint] : hints)
            if (!*hint) report.Problem(lesson, std::string("the lesson has no ") + name + " hint");
    }
    for (DynamiteTutorial* lesson : world.FindObjectsOfType<DynamiteTutorial>(true)) {
        if (!lesson->enemy1 || !lesson->enemy2)
            report.Problem(lesson, "the dynamite lesson needs the two enemies it makes harmless");
        if (!lesson->tutorialTextBG || !lesson->DragTutorial || !lesson->ThrowTutorial)
            report.Problem(lesson, "the dynamite lesson misses one of its hints");
    }
}
