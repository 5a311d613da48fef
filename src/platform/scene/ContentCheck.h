#pragma once
// Checks of authored content that the game would otherwise meet silently at play time
// (a stop area without its group, a chapter with more levels than scenes). Each module
// registers the checks of what it owns; `railshot --validate` loads every scene of the
// build list and runs them.
//
//   RAILSHOT_SCENE_CHECK(StopAreasHaveGroups, world, report) {
//       for (StopBox* s : world.FindObjectsOfType<StopBox>(true)) ...
//           report.Problem(s->GetObject(), "its EnemyParent is missing");
//   }
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Component;
class Object;
class World;

struct ContentProblem {
    std::string file;
    std::string objectPath;  // empty for problems of a whole file
    std::string message;
    std::string jsonPath;  // where in `file` the component was written, when known
};

// Where content put each component: its file and the JSON path of its entry
// ("/objects/2/components/0"). Recorded only while the content checks run, so play pays
// nothing for it.
class ContentOrigins {
public:
    struct Origin {
        std::string file;
        std::string jsonPath;
    };
    static void SetRecording(bool on);
    static bool Recording() { return recording_; }
    static void Record(const Component* c, const std::string& file, const std::string& jsonPath);
    static const Origin* Find(const Component* c);
    static void Clear();

private:
    static inline bool recording_ = false;
};

class ContentReport {
public:
    explicit ContentReport(std::string file) : file_(std::move(file)) {}
    void Problem(const Object* object, std::string message);
    // At the file and JSON path the component came from, when they were recorded.
    void Problem(const Component* component, std::string message);
    void Problem(std::string message) { problems_.push_back({file_, {}, std::move(message), {}}); }
    // For checks that look at other files (data assets).
    void ProblemIn(std::string file, std::string message) {
        problems_.push_back({std::move(file), {}, std::move(message), {}});
    }
    const std::vector<ContentProblem>& Problems() const { return problems_; }
    const std::string& File() const { return file_; }

private:
    std::string file_;
    std::vector<ContentProblem> problems_;
};

class ContentChecks {
public:
    // Runs on each scene of the build list once it is loaded (its creation and enable hooks
    // have run, no frame yet).
    using SceneCheck = std::function<void(World& world, int buildIndex, ContentReport& report)>;
    // Runs once, after every scene, for checks across files (the level catalog).
    using ProjectCheck = std::function<void(const std::vector<std::string>& buildList, ContentReport& report)>;

    static bool AddSceneCheck(const char* name, SceneCheck check);
    static bool AddProjectCheck(const char* name, ProjectCheck check);
    struct Named {
        std::string name;
        SceneCheck scene;
        ProjectCheck project;
    };
    static const std::vector<Named>& All();
};

}  // namespace platform

#define RAILSHOT_SCENE_CHECK(Name, world, index, report)                        \
    static void RailshotCheck_##Name(::platform::World& world, int index,       \
                                     ::platform::ContentReport& report);        \
    [[maybe_unused]] static const bool kRailshotCheck_##Name =                  \
        ::platform::ContentChecks::AddSceneCheck(#Name, &RailshotCheck_##Name); \
    static void RailshotCheck_##Name([[maybe_unused]] ::platform::World& world, \
                                     [[maybe_unused]] int index,                \
                                     ::platform::ContentReport& report)

#define RAILSHOT_PROJECT_CHECK(Name, buildList, report)                                         \
    static void RailshotCheck_##Name(const std::vector<std::string>& buildList,                 \
                                     ::platform::ContentReport& report);                        \
    [[maybe_unused]] static const bool kRailshotCheck_##Name =                                  \
        ::platform::ContentChecks::AddProjectCheck(#Name, &RailshotCheck_##Name);               \
    static void RailshotCheck_##Name([[maybe_unused]] const std::vector<std::string>& buildList, \
                                     ::platform::ContentReport& report)
