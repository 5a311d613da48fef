#pragma once
// Scene and template files (JSON). The format is described in docs/scene-format.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Object;
class World;

// A parsed scene file: {"name": ..., "objects": [...]}.
class SceneAsset {
public:
    std::string file;
    std::string name;
    nlohmann::json doc;
    // Reads and parses; nullptr with "<file>: line L, column C: <what>" on bad JSON.
    static std::shared_ptr<SceneAsset> Load(const std::string& path, std::string* error);
    // The same from text already read (`path` names it in messages).
    static std::shared_ptr<SceneAsset> Parse(const std::string& text, const std::string& path,
                                             std::string* error);
};

// An object template: one object (with children) in assets/templates/<name>.json.
class TemplateAsset {
public:
    std::string name;
    std::string file;
    nlohmann::json root;
    // Parsed once and shared; nullptr with a message when missing or broken.
    static std::shared_ptr<TemplateAsset> Load(std::string_view name, std::string* error);
    // One template from text already read, not cached.
    static std::shared_ptr<TemplateAsset> Parse(const std::string& text, const std::string& path,
                                                std::string_view name, std::string* error);
    static void ClearCache();
};

// Parses JSON text, turning a syntax error into "<file>: line L, column C: <what>".
bool ParseJson(const std::string& text, const std::string& file, nlohmann::json* out,
               std::string* error);

// Reads and parses every template the scene's objects are instances of, and those their
// templates use in turn, ahead of building it (a load's frames before the activation).
// Problems are left for the build to report. Returns about how much work building it is, in
// the points of SceneBuild::Advance.
size_t PreloadTemplates(const SceneAsset& scene);
// A scene built in two parts, over as many frames of a load as it takes: first its objects
// and components, then their fields (references resolved). Each part may be asked to do a
// share of its work (`budget`: objects and components made, or field values read) and goes
// on where it stopped at the next call. The scene asset must outlive it. What was built and
// not taken is discarded with it.
class SceneBuild {
public:
    static constexpr size_t kAll = static_cast<size_t>(-1);
    SceneBuild(World& world, const SceneAsset& scene);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
    // Each false on bad content (then Error() says why and nothing of it is left); true when
    // the share was done, whether or not the part is over (ObjectsBuilt, FieldsRead tell).
    bool BuildObjects(size_t budget = kAll);
    bool ReadFields(size_t budget = kAll);  // builds all the objects first if that is still to do
    bool ObjectsBuilt() const;
    bool FieldsRead() const;
    // Objects and components made so far.
    size_t UnitsMade() const;
    // Both parts in turn, about `points` of work: an object or a component made is four
    // points, a field value read one. False on bad content, as above.
    bool Advance(size_t points);
    size_t PointsDone() const;
    bool Finished() const;  // objects built and fields read
    // How much of the fields' part is done, 0 to 1.
    float FieldsProgress() const;
    const std::string& Error() const;
    // The built top-level objects, for World::ActivateBuilt; the build gives them up.
    std::vector<Object*> Take();

private:
    struct State;
    bool Fail();
    std::unique_ptr<State> s_;
};

// Builds every object of the scene, not yet hooked up (World::ActivateBuilt does that).
// On failure nothing of it is left in the world.
bool BuildScene(World& world, const SceneAsset& scene, std::vector<Object*>* roots,
                std::string* error);
// Builds one template instance under `parent`, not yet hooked up. nullptr on failure.
Object* BuildTemplateInstance(World& world, const TemplateAsset& tmpl, Object* parent,
                              std::string* error);

}  // namespace platform
