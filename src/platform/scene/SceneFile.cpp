#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <coroutine>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/scene/ContentCheck.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/Assets.h"

namespace platform {

namespace {
// Follows the JSON path of the value being read. The parser stops at a number too large for
// a double without saying where it is in the document; a second pass with this finds it.
class JsonPathTracker {
public:
    using json = nlohmann::json;
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        frames_.back().key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) {
        token_ = token;
        return false;
    }
    // The path of the value the parser stopped in ("/objects/2/position/0").
    std::string Path() const {
        std::string p;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            p += '/';
            if (!f.array) {
                p += f.key;
            } else {
                // An outer array has counted the container it holds; the innermost one has
                // not yet counted the value it stopped in.
                const size_t index = i + 1 < frames_.size() && f.count > 0 ? f.count - 1 : f.count;
                p += std::to_string(index);
            }
        }
        return p.empty() ? "/" : p;
    }
    const std::string& Token() const { return token_; }

private:
    struct Frame {
        bool array = false;
        size_t count = 0;  // values begun in an array
        std::string key;   // the current key of an object
    };
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }
    bool Open(bool array) {
        Value();
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        if (!frames_.empty()) frames_.pop_back();
        return true;
    }
    std::vector<Frame> frames_;
    std::string token_;
};
}  // namespace

bool ParseJson(const std::string& text, const std::string& file, nlohmann::json* out,
               std::string* error) {
    try {
        *out = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
        return true;
    } catch (const nlohmann::json::out_of_range&) {
        // A number beyond the range of a double (1e999): bad content, reported where it is.
        JsonPathTracker where;
        nlohmann::json::sax_parse(text, &where, nlohmann::json::input_format_t::json, true,
                                  /*ignore_comments=*/true);
        if (error)
            *error = OneLine(
                file + ": " + where.Path() + ": expected a number within range, got " +
                (where.Token().empty() ? std::string("a number too large") : where.Token()));
        return false;
    } catch (const nlohmann::json::parse_error& e) {
        size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        size_t line = 1, col = 1;
        for (size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // nlohmann's text: "[json.exception.parse_error.101] parse error at line 3, ...: <what>"
        auto p = what.rfind(": ");
        if (p != std::string::npos) what = what.substr(p + 2);
        if (error)
            *error = file + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
                     ": broken JSON: " + what;
        return false;
    } catch (const nlohmann::json::exception& e) {
        // Nothing else is expected from the parser, but no content may end the game.
        if (error) *error = file + ": broken JSON: " + e.what();
        return false;
    }
}

std::shared_ptr<SceneAsset> SceneAsset::Load(const std::string& path, std::string* error) {
    std::string text;
    if (!Assets::ReadText(path, &text, error)) return nullptr;
    return Parse(text, path, error);
}

std::shared_ptr<SceneAsset> SceneAsset::Parse(const std::string& text, const std::string& path,
                                              std::string* error) {
    auto s = std::make_shared<SceneAsset>();
    s->file = path;
    if (!ParseJson(text, path, &s->doc, error)) return nullptr;
    if (!s->doc.is_object() || !s->doc.contains("objects") || !s->doc["objects"].is_array()) {
        if (error) *error = path + ": /: expected {\"name\": ..., \"objects\": [...]}";
        return nullptr;
    }
    for (auto it = s->doc.begin(); it != s->doc.end(); ++it) {
        if (it.key() != "name" && it.key() != "objects") {
            if (error)
                *error = OneLine(path + ": /" + it.key() +
                                 ": expected one of name, objects (unknown key)");
            return nullptr;
        }
    }
    if (s->doc.contains("name") && !s->doc["name"].is_string()) {
        if (error) *error = path + ": /name: expected a string, got " + s->doc["name"].dump();
        return nullptr;
    }
    s->name = s->doc.value("name", std::filesystem::path(path).stem().string());
    return s;
}

namespace {
std::map<std::string, std::shared_ptr<TemplateAsset>, std::less<>>& TemplateCache() {
    static std::map<std::string, std::shared_ptr<TemplateAsset>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<TemplateAsset> TemplateAsset::Load(std::string_view name, std::string* error) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path, text;
    if (!Assets::ReadNamed("templates", "template", name, &path, &text, error)) return nullptr;
    auto t = Parse(text, path, name, error);
    if (t) cache.emplace(std::string(name), t);
    return t;
}

std::shared_ptr<TemplateAsset> TemplateAsset::Parse(const std::string& text,
                                                    const std::string& path, std::string_view name,
                                                    std::string* error) {
    auto t = std::make_shared<TemplateAsset>();
    t->name = std::string(name);
    t->file = path;
    if (!ParseJson(text, path, &t->root, error)) return nullptr;
    if (!t->root.is_object()) {
        if (error) *error = path + ": /: expected one object";
        return nullptr;
    }
    return t;
}

void TemplateAsset::ClearCache() {
    TemplateCache().clear();
}

namespace {

// Where references of a piece of content are resolved: the scene's top-level objects, or
// the root of the template instance that the content belongs to.
struct SceneRoots {
    // Top-level objects by name, in scene order (filled once the objects are built).
    std::unordered_map<std::string_view, std::vector<Object*>> byName;
};
struct Scope {
    const SceneRoots* sceneRoots = nullptr;
    Object* templateRoot = nullptr;
};

Object* Resolve(const Scope& scope, std::string_view path) {
    if (scope.templateRoot) {
        if (path.empty() || path == ".") return scope.templateRoot;
        Transform* t = scope.templateRoot->transform().Find(path);
        return t ? t->GetObject() : nullptr;
    }
    if (!scope.sceneRoots) return nullptr;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    auto it = scope.sceneRoots->byName.find(first);
    if (it == scope.sceneRoots->byName.end()) return nullptr;
    for (Object* r : it->second) {
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->GetObject();
    }
    return nullptr;
}

// A step of a build that can stop when the frame's share of work is spent and go on in a
// later frame where it stopped: a coroutine that others await (the awaiting one goes on when
// it ends). A build run without a limit never stops, so building a template instance is
// still one call. The steps resume each other by plain calls, not by handing the handle back
// from await_suspend: that form needs tail calls, which the browser build has not.
template <class T>
class [[nodiscard]] BuildTask {
public:
    struct promise_type {
        T value{};
        std::coroutine_handle<> awaiting;
        std::exception_ptr exception;
        BuildTask get_return_object() {
            return BuildTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            // A step that stopped on the way goes back to the one awaiting it when it ends.
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto a = h.promise().awaiting) a.resume();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_value(T v) { value = std::move(v); }
        void unhandled_exception() { exception = std::current_exception(); }
    };

    BuildTask(BuildTask&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    BuildTask& operator=(BuildTask&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~BuildTask() {
        if (h_) h_.destroy();  // a stopped build frees its steps, innermost last
    }

    bool await_ready() const noexcept { return false; }
    // Runs the step: if it ends at once the awaiting one goes straight on; if it stopped, the
    // awaiting one waits and is resumed when the step ends (see Final).
    bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
        h_.resume();
        if (h_.done()) return false;
        h_.promise().awaiting = awaiting;
        return true;
    }
    T await_resume() { return Result(); }

    std::coroutine_handle<> Handle() const { return h_; }
    bool Done() const { return !h_ || h_.done(); }
    T Result() {
        if (h_.promise().exception) std::rethrow_exception(h_.promise().exception);
        return std::move(h_.promise().value);
    }

private:
    explicit BuildTask(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
// The work of a build in points: a field value read is one, an object or a component made
// is four (about what each costs).
constexpr size_t kPointsPerUnit = 4;
size_t FieldValues(const nlohmann::json& j);

constexpr std::string_view kObjectKeys[] = {
    "name",  "tag",        "layer",    "active",   "position",  "rotation",
    "scale", "components", "children", "template", "overrides", "keepAcrossScenes"};
enum Key {
    kName,
    kTag,
    kLayer,
    kActive,
    kPosition,
    kRotation,
    kScale,
    kComponents,
    kChildren,
    kTemplate,
    kOverrides,
    kKeep,
    kKeyCount
};

// An object's members by key, found in one pass over them.
struct ObjectKeys {
    const nlohmann::json* at[kKeyCount] = {};
    const nlohmann::json* operator[](Key k) const { return at[k]; }
};

// Sorts the members of `j` (an object) into `out`; false with the first unknown key.
bool SortKeys(const nlohmann::json& j, ObjectKeys& out, std::string* unknown) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        int k = 0;
        while (k < kKeyCount && kObjectKeys[k] != key) ++k;
        if (k == kKeyCount) {
            *unknown = key;
            return false;
        }
        out.at[k] = &it.value();
    }
    return true;
}

class Builder {
public:
    Builder(World& w, std::string* error) : world_(w), error_(error) {}

    // `file` names content that outlives the build (a scene's or a held template's file).
    BuildTask<Object*> Build(const nlohmann::json& j, Object* parent, const std::string& file,
                             std::string path, Scope scope);
    // Builds the scene's top-level objects into `roots`.
    BuildTask<bool> BuildScene(const SceneAsset& scene, const SceneRoots* sceneRoots,
                               std::vector<Object*>* roots);
    // Runs `task` until it ends or about `budget` units of work are done (an object or a
    // component made is one); true once it has ended.
    template <class T>
    bool Run(BuildTask<T>& task, size_t budget) {
        if (task.Done()) return true;
        budget_ = budget;
        spent_ = 0;
        std::coroutine_handle<> at = paused_ ? std::exchange(paused_, {}) : task.Handle();
        at.resume();
        done_ += spent_;
        spent_ = 0;
        return task.Done();
    }
    // Objects and components made so far.
    size_t UnitsMade() const { return done_ + spent_; }
    // Reads the fields of the components built so far, about `budget` values (a component
    // with no field counts one) at a time; true once all are read or on failure (see Failed).
    bool ApplyFields(size_t budget = kNoLimit);
    bool FieldsRead() const { return nextFields_ >= pending_.size(); }
    size_t PendingFieldCount() const { return pending_.size(); }
    size_t FieldsDoneCount() const { return nextFields_; }
    size_t FieldValuesRead() const { return valuesRead_; }
    bool Failed() const { return failed_; }
    // The templates built from, kept while fields that point into them wait to be read.
    std::vector<std::shared_ptr<TemplateAsset>> held;
    std::vector<Object*> keep;
    // Objects made with a parent outside this build: discarding them discards everything.
    std::vector<Object*> tops;
    std::unordered_set<const Object*> made;

private:
    struct PendingFields {
        Component* component;
        const nlohmann::json* json;
        const std::string* file;  // outlives the build (see Build)
        std::string path;
        Scope scope;
    };
    bool Fail(const std::string& file, const std::string& path, const std::string& what) {
        if (!failed_ && error_)
            *error_ = OneLine(file + ": " + (path.empty() ? "/" : path) + ": " + what);
        failed_ = true;
        return false;
    }
    bool FailRaw(const std::string& message) {
        if (!failed_ && error_) *error_ = OneLine(message);
        failed_ = true;
        return false;
    }
    bool ApplyPlacement(Object* o, const ObjectKeys& j, const std::string& file,
                        const std::string& path);
    bool AddComponents(Object* o, const nlohmann::json& list, const std::string& file,
                       const std::string& path, Scope scope);
    BuildTask<bool> AddChildren(Object* o, const nlohmann::json& list, const std::string& file,
                                std::string path, Scope scope);
    // Stops the build here when the share of work is spent (Run goes on from here).
    struct Pause {
        Builder& b;
        bool await_ready() const noexcept { return b.spent_ < b.budget_; }
        void await_suspend(std::coroutine_handle<> h) noexcept { b.paused_ = h; }
        void await_resume() const noexcept {}
    };
    bool ApplyOverrides(Object* root, const nlohmann::json& j, const std::string& file,
                        const std::string& path, Scope scope);

    World& world_;
    std::string* error_;
    bool failed_ = false;
    std::vector<PendingFields> pending_;
    size_t nextFields_ = 0, valuesRead_ = 0;
    std::vector<std::string> templateStack_;
    size_t budget_ = kNoLimit, spent_ = 0, done_ = 0;
    std::coroutine_handle<> paused_;
};

// The value under `key`, or nullptr (one lookup, where contains() and [] would make two).
const nlohmann::json* Member(const nlohmann::json& j, std::string_view key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool Builder::ApplyPlacement(Object* o, const ObjectKeys& j, const std::string& file,
                             const std::string& path) {
    ReadContext ctx;
    ctx.file = file;
    ctx.jsonPath = path;
    if (const auto* v = j[kName]) {
        ReadContext::Scope s(ctx, "name");
        std::string n;
        if (!FieldCodec<std::string>::Read(*v, n, ctx)) return FailRaw(ctx.error);
        o->SetName(n);
    }
    if (const auto* v = j[kTag]) {
        ReadContext::Scope s(ctx, "tag");
        std::string t;
        if (!FieldCodec<std::string>::Read(*v, t, ctx)) return FailRaw(ctx.error);
        o->SetTag(t);
    }
    if (const auto* l = j[kLayer]) {
        int layer = -1;
        if (l->is_string()) {
            layer = Layers::NameToLayer(l->get<std::string>());
        } else if (l->is_number_integer() && !JsonToInt32(*l, layer)) {
            layer = -1;
        }
        if (layer < 0 || layer > 31)
            return Fail(file, path + "/layer",
                        "expected a layer name or number 0-31, got " + l->dump());
        o->SetLayer(layer);
    }
    if (const auto* v = j[kActive]) {
        if (!v->is_boolean()) return Fail(file, path + "/active", "expected true or false");
        o->SetActive(v->get<bool>());
    }
    if (const auto* v = j[kKeep]) {
        if (!v->is_boolean())
            return Fail(file, path + "/keepAcrossScenes", "expected true or false");
        if (v->get<bool>()) keep.push_back(o);
    }
    auto readVec = [&](const char* key, const nlohmann::json* v, vec3* out) {
        if (!v) return true;
        ReadContext::Scope s(ctx, key);
        if (v->is_number()) {
            float f = 0;
            if (!FieldCodec<float>::Read(*v, f, ctx)) return FailRaw(ctx.error);
            *out = vec3(f);
            return true;
        }
        if (!FieldCodec<vec3>::Read(*v, *out, ctx)) return FailRaw(ctx.error);
        return true;
    };
    const auto* pos = j[kPosition];
    const auto* rot = j[kRotation];
    const auto* scale = j[kScale];
    Transform& t = o->transform();
    vec3 p = t.LocalPosition(), r(0), sc = t.LocalScale();
    if (rot) r = t.LocalEulerAngles();
    if (!readVec("position", pos, &p) || !readVec("rotation", rot, &r) ||
        !readVec("scale", scale, &sc))
        return false;
    if (pos) t.SetLocalPosition(p);
    if (rot) t.SetLocalEulerAngles(r);
    if (scale) t.SetLocalScale(sc);
    return true;
}

bool Builder::AddComponents(Object* o, const nlohmann::json& list, const std::string& file,
                            const std::string& path, Scope scope) {
    if (!list.is_array()) return Fail(file, path, "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string cpath = path + "/" + std::to_string(i);
        const auto& cj = list[i];
        const auto* typeJson = cj.is_object() ? Member(cj, "type") : nullptr;
        if (!typeJson || !typeJson->is_string())
            return Fail(file, cpath, "expected a component {\"type\": name, fields...}");
        const std::string& type = typeJson->get_ref<const std::string&>();
        const TypeInfo* info = Registry::Find(type);
        if (!info)
            return Fail(file, cpath + "/type",
                        "expected a component type, but '" + type + "' is unknown");
        if (!info->create)
            return Fail(file, cpath + "/type", "'" + type + "' cannot be created from scene data");
        Component* c = o->AddComponentOf(*info);
        ++spent_;
        if (ContentOrigins::Recording()) ContentOrigins::Record(c, file, cpath);
        if (const auto* enabled = Member(cj, "enabled")) {
            if (!enabled->is_boolean())
                return Fail(file, cpath + "/enabled", "expected true or false");
            c->SetEnabled(enabled->get<bool>());
        }
        pending_.push_back({c, &cj, &file, cpath, scope});
    }
    return true;
}

BuildTask<bool> Builder::AddChildren(Object* o, const nlohmann::json& list, const std::string& file,
                                     std::string path, Scope scope) {
    if (!list.is_array()) co_return Fail(file, path, "expected an array of objects");
    for (size_t i = 0; i < list.size(); ++i)
        if (!co_await Build(list[i], o, file, path + "/" + std::to_string(i), scope))
            co_return false;
    co_return true;
}

BuildTask<bool> Builder::BuildScene(const SceneAsset& scene, const SceneRoots* sceneRoots,
                                    std::vector<Object*>* roots) {
    const auto& objects = scene.doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        Object* o = co_await Build(objects[i], nullptr, scene.file, "/objects/" + std::to_string(i),
                                   Scope{sceneRoots, nullptr});
        if (!o || failed_) co_return false;
        roots->push_back(o);
    }
    co_return true;
}

BuildTask<Object*> Builder::Build(const nlohmann::json& j, Object* parent, const std::string& file,
                                  std::string path, Scope scope) {
    co_await Pause{*this};
    if (!j.is_object()) {
        Fail(file, path, "expected an object {\"name\": ..., \"components\": [...]}");
        co_return nullptr;
    }
    ObjectKeys keys;
    if (std::string unknown; !SortKeys(j, keys, &unknown)) {
        Fail(file, path + "/" + unknown,
             "expected one of name, tag, layer, active, position, rotation, scale, "
             "components, children, template, overrides, keepAcrossScenes (unknown key)");
        co_return nullptr;
    }
    Object* o = nullptr;
    if (const auto* tj = keys[kTemplate]) {
        if (!tj->is_string()) {
            Fail(file, path + "/template", "expected a template name");
            co_return nullptr;
        }
        const std::string& name = tj->get_ref<const std::string&>();
        if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
            Fail(file, path + "/template", "template '" + name + "' contains itself");
            co_return nullptr;
        }
        std::string err;
        auto t = TemplateAsset::Load(name, &err);
        if (!t) {
            if (err.rfind("no template", 0) == 0 || err.rfind("bad template", 0) == 0)
                Fail(file, path + "/template", "expected a template name, but there is " + err);
            else if (!failed_ && error_) {
                *error_ = OneLine(err);
                failed_ = true;
            }
            co_return nullptr;
        }
        held.push_back(t);
        templateStack_.push_back(name);
        // The template's own content resolves inside the instance.
        o = co_await Build(t->root, parent, t->file, "", Scope{nullptr, nullptr});
        templateStack_.pop_back();
        if (!o) co_return nullptr;
        // A template whose root is itself an instance: its paths start at that root.
        if (!scope.templateRoot && !scope.sceneRoots) scope.templateRoot = o;
        if (!ApplyPlacement(o, keys, file, path)) co_return nullptr;
        if (const auto* v = keys[kComponents];
            v && !AddComponents(o, *v, file, path + "/components", scope))
            co_return nullptr;
        if (const auto* v = keys[kChildren];
            v && !co_await AddChildren(o, *v, file, path + "/children", scope))
            co_return nullptr;
        if (const auto* v = keys[kOverrides];
            v && !ApplyOverrides(o, *v, file, path + "/overrides", scope))
            co_return nullptr;
        co_return o;
    }
    if (keys[kOverrides]) {
        Fail(file, path + "/overrides", "expected overrides only on a template instance");
        co_return nullptr;
    }
    o = world_.CreateDetached("Object", parent);
    ++spent_;
    if (!parent || !made.count(parent)) tops.push_back(o);
    made.insert(o);
    if (!scope.templateRoot && !scope.sceneRoots) scope.templateRoot = o;
    if (!ApplyPlacement(o, keys, file, path)) co_return nullptr;
    if (const auto* v = keys[kComponents];
        v && !AddComponents(o, *v, file, path + "/components", scope))
        co_return nullptr;
    if (const auto* v = keys[kChildren];
        v && !co_await AddChildren(o, *v, file, path + "/children", scope))
        co_return nullptr;
    co_return o;
}

bool Builder::ApplyOverrides(Object* root, const nlohmann::json& j, const std::string& file,
                             const std::string& path, Scope scope) {
    // {"Type": {fields}, "Child/Path:Type": {fields}, "Child/Path": {"active": false, ...}}
    if (!j.is_object()) return Fail(file, path, "expected an object of overrides");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = it.key();
        const std::string opath = path + "/" + key;
        std::string objPath, type;
        if (auto colon = key.find(':'); colon != std::string::npos) {
            objPath = key.substr(0, colon);
            type = key.substr(colon + 1);
        } else if (Registry::Find(key)) {
            type = key;
        } else {
            objPath = key;
        }
        Object* target = Resolve(Scope{nullptr, root}, objPath);
        if (!target)
            return Fail(file, opath,
                        "expected a path inside the template, but '" + objPath + "' is not there");
        if (!it.value().is_object()) return Fail(file, opath, "expected an object");
        if (type.empty()) {
            for (auto k = it.value().begin(); k != it.value().end(); ++k) {
                const std::string& n = k.key();
                if (n != "active" && n != "position" && n != "rotation" && n != "scale" &&
                    n != "tag" && n != "layer" && n != "name")
                    return Fail(
                        file, opath + "/" + n,
                        "expected one of active, position, rotation, scale, tag, layer, name");
            }
            ObjectKeys placement;
            std::string unknown;
            SortKeys(it.value(), placement, &unknown);  // the keys were checked above
            if (!ApplyPlacement(target, placement, file, opath)) return false;
            continue;
        }
        Component* c = nullptr;
        for (auto& comp : target->Components())
            if (comp->Type() && comp->Type()->IsA(type)) {
                c = comp.get();
                break;
            }
        if (!c)
            return Fail(file, opath,
                        "expected a component of the template, but '" + target->Path() +
                            "' has no " + type);
        if (it.value().contains("enabled")) {
            if (!it.value()["enabled"].is_boolean())
                return Fail(file, opath + "/enabled", "expected true or false");
            c->SetEnabled(it.value()["enabled"].get<bool>());
        }
        pending_.push_back({c, &it.value(), &file, opath, scope});
    }
    return true;
}

bool Builder::ApplyFields(size_t budget) {
    size_t spent = 0;
    ReadContext ctx;  // one for all (its strings keep their room)
    ctx.resolveTemplate = [](std::string_view name) { return TemplateAsset::Load(name, nullptr); };
    for (; nextFields_ < pending_.size() && spent < budget && !failed_; ++nextFields_) {
        const PendingFields& p = pending_[nextFields_];
        spent += FieldValues(*p.json);
        const TypeInfo* info = p.component->Type();
        ctx.file = *p.file;
        ctx.jsonPath = p.path;
        Scope scope = p.scope;
        ctx.resolveObject = [scope](std::string_view path) { return Resolve(scope, path); };
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            const FieldInfo* f = info ? info->FindField(it.key()) : nullptr;
            if (!f) {
                std::string known;
                if (info)
                    for (auto& fi : info->fields) known += (known.empty() ? "" : ", ") + fi.name;
                return Fail(*p.file, p.path + "/" + it.key(),
                            "expected a field of " + std::string(info ? info->name : "?") + " (" +
                                (known.empty() ? "it has none" : known) + "), but '" + it.key() +
                                "' is unknown");
            }
            ReadContext::Scope s(ctx, it.key());
            if (!f->read(p.component, it.value(), ctx)) {
                if (!failed_ && error_) *error_ = ctx.error;
                failed_ = true;
                return false;
            }
        }
    }
    valuesRead_ += spent;
    return !failed_;
}

}  // namespace

namespace {
// The values a component's entry (or an override) gives its fields: what ReadFields counts.
size_t FieldValues(const nlohmann::json& j) {
    return std::max<size_t>(1, j.is_object() ? j.size() : 1);
}

// Loads the templates under `j` and counts the work of building it in points (see
// SceneBuild::Advance); a template is counted once, its count used at every instance.
size_t PreloadIn(const nlohmann::json& j, std::unordered_map<std::string, size_t>& units) {
    if (!j.is_object()) return 0;
    size_t n = 0;
    if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        const std::string& name = t->get_ref<const std::string&>();
        if (auto known = units.find(name); known != units.end()) {
            n += known->second;
        } else {
            units.emplace(name, 0);  // a template inside itself counts nothing more
            size_t inside = 0;
            if (auto loaded = TemplateAsset::Load(name, nullptr))
                inside = PreloadIn(loaded->root, units);
            units[name] = inside;
            n += inside;
        }
    } else {
        n += kPointsPerUnit;
    }
    if (auto c = j.find("components"); c != j.end() && c->is_array())
        for (const auto& comp : *c) n += kPointsPerUnit + FieldValues(comp);
    if (auto o = j.find("overrides"); o != j.end() && o->is_object())
        for (const auto& entry : *o) n += FieldValues(entry);
    if (auto c = j.find("children"); c != j.end() && c->is_array())
        for (const auto& child : *c) n += PreloadIn(child, units);
    return n;
}
}  // namespace

size_t PreloadTemplates(const SceneAsset& scene) {
    std::unordered_map<std::string, size_t> units;
    size_t n = 0;
    if (auto o = scene.doc.find("objects"); o != scene.doc.end() && o->is_array())
        for (const auto& object : *o) n += PreloadIn(object, units);
    return n;
}

struct SceneBuild::State {
    State(World& w, const SceneAsset& sc) : world(w), scene(sc), builder(w, &error) {}
    World& world;
    const SceneAsset& scene;
    std::string error;
    Builder builder;
    SceneRoots sceneRoots;  // the scope's roots point here: it stays put
    std::vector<Object*> roots;
    std::optional<BuildTask<bool>> objects;  // the objects' build, while under way
    bool built = false, rootsNamed = false, done = false, failed = false;
};

SceneBuild::SceneBuild(World& world, const SceneAsset& scene)
    : s_(std::make_unique<State>(world, scene)) {}

SceneBuild::~SceneBuild() {
    s_->objects.reset();
    for (Object* t : s_->builder.tops) s_->world.DiscardBuilt(t);
}

bool SceneBuild::Fail() {
    s_->objects.reset();
    for (Object* t : s_->builder.tops) s_->world.DiscardBuilt(t);
    s_->builder.tops.clear();
    s_->roots.clear();
    s_->failed = true;
    return false;
}

bool SceneBuild::BuildObjects(size_t budget) {
    State& s = *s_;
    if (s.failed) return false;
    if (s.built) return true;
    if (!s.objects) s.objects.emplace(s.builder.BuildScene(s.scene, &s.sceneRoots, &s.roots));
    if (!s.builder.Run(*s.objects, budget)) return true;  // more next time
    const bool ok = s.objects->Result() && !s.builder.Failed();
    s.objects.reset();
    if (!ok) return Fail();
    s.built = true;
    return true;
}

bool SceneBuild::ReadFields(size_t budget) {
    State& s = *s_;
    if (!BuildObjects()) return false;
    if (s.done) return true;
    if (!s.rootsNamed) {
        // References are resolved once everything is built (names no longer change then).
        s.rootsNamed = true;
        for (Object* r : s.roots) s.sceneRoots.byName[r->Name()].push_back(r);
    }
    if (!s.builder.ApplyFields(budget)) return Fail();
    if (!s.builder.FieldsRead()) return true;
    s.done = true;
    for (Object* o : s.builder.keep)
        if (!o->transform().Parent()) s.world.KeepAcrossScenes(o);
    return true;
}

size_t SceneBuild::UnitsMade() const {
    return s_->builder.UnitsMade();
}

bool SceneBuild::Advance(size_t points) {
    State& s = *s_;
    if (points == 0) return true;
    const size_t before = PointsDone();
    if (!s.built &&
        !BuildObjects(points == kAll ? kAll : std::max<size_t>(1, points / kPointsPerUnit)))
        return false;
    if (!s.built) return true;
    const size_t spent = PointsDone() - before;
    if (points != kAll && spent >= points) return true;
    return ReadFields(points == kAll ? kAll : points - spent);
}

size_t SceneBuild::PointsDone() const {
    return s_->builder.UnitsMade() * kPointsPerUnit + s_->builder.FieldValuesRead();
}

bool SceneBuild::Finished() const {
    return s_->done;
}

bool SceneBuild::ObjectsBuilt() const {
    return s_->built;
}

bool SceneBuild::FieldsRead() const {
    return s_->done;
}

float SceneBuild::FieldsProgress() const {
    const size_t n = s_->builder.PendingFieldCount();
    return n ? static_cast<float>(s_->builder.FieldsDoneCount()) / static_cast<float>(n) : 1.f;
}

const std::string& SceneBuild::Error() const {
    return s_->error;
}

std::vector<Object*> SceneBuild::Take() {
    s_->builder.tops.clear();
    return std::move(s_->roots);
}

bool BuildScene(World& world, const SceneAsset& scene, std::vector<Object*>* roots,
                std::string* error) {
    SceneBuild b(world, scene);
    if (!b.ReadFields()) {
        if (error) *error = b.Error();
        return false;
    }
    *roots = b.Take();
    return true;
}

Object* BuildTemplateInstance(World& world, const TemplateAsset& tmpl, Object* parent,
                              std::string* error) {
    Builder b(world, error);
    Object* root = nullptr;
    {
        auto build = b.Build(tmpl.root, parent, tmpl.file, "", Scope{nullptr, nullptr});
        b.Run(build, kNoLimit);
        root = build.Result();
    }
    if (root && !b.Failed() && b.ApplyFields()) {
        // A template marked to survive scene loads is kept when it is made at the top level,
        // as it would be in a scene file.
        if (!parent && std::find(b.keep.begin(), b.keep.end(), root) != b.keep.end())
            world.KeepAcrossScenes(root);
        return root;
    }
    // Discard whatever was built: the instance never enters the world.
    for (Object* t : b.tops) world.DiscardBuilt(t);
    return nullptr;
}

}  // namespace platform
