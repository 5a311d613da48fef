#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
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

const char* kObjectKeys[] = {"name",     "tag",      "layer",     "active",
                             "position", "rotation", "scale",     "components",
                             "children", "template", "overrides", "keepAcrossScenes"};

class Builder {
public:
    Builder(World& w, std::string* error) : world_(w), error_(error) {}

    Object* Build(const nlohmann::json& j, Object* parent, const std::string& file,
                  const std::string& path, Scope scope);
    bool ApplyFields();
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
        std::string file;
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
    bool ApplyPlacement(Object* o, const nlohmann::json& j, const std::string& file,
                        const std::string& path);
    bool AddComponents(Object* o, const nlohmann::json& list, const std::string& file,
                       const std::string& path, Scope scope);
    bool AddChildren(Object* o, const nlohmann::json& list, const std::string& file,
                     const std::string& path, Scope scope);
    bool ApplyOverrides(Object* root, const nlohmann::json& j, const std::string& file,
                        const std::string& path, Scope scope);

    World& world_;
    std::string* error_;
    bool failed_ = false;
    std::vector<PendingFields> pending_;
    std::vector<std::string> templateStack_;
};

// The value under `key`, or nullptr (one lookup, where contains() and [] would make two).
const nlohmann::json* Member(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool Builder::ApplyPlacement(Object* o, const nlohmann::json& j, const std::string& file,
                             const std::string& path) {
    ReadContext ctx;
    ctx.file = file;
    ctx.jsonPath = path;
    if (const auto* v = Member(j, "name")) {
        ReadContext::Scope s(ctx, "name");
        std::string n;
        if (!FieldCodec<std::string>::Read(*v, n, ctx)) return FailRaw(ctx.error);
        o->SetName(n);
    }
    if (const auto* v = Member(j, "tag")) {
        ReadContext::Scope s(ctx, "tag");
        std::string t;
        if (!FieldCodec<std::string>::Read(*v, t, ctx)) return FailRaw(ctx.error);
        o->SetTag(t);
    }
    if (const auto* l = Member(j, "layer")) {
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
    if (const auto* v = Member(j, "active")) {
        if (!v->is_boolean()) return Fail(file, path + "/active", "expected true or false");
        o->SetActive(v->get<bool>());
    }
    if (const auto* v = Member(j, "keepAcrossScenes")) {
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
    const auto* pos = Member(j, "position");
    const auto* rot = Member(j, "rotation");
    const auto* scale = Member(j, "scale");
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
        Component* c = o->AddComponentByName(type);
        if (ContentOrigins::Recording()) ContentOrigins::Record(c, file, cpath);
        if (const auto* enabled = Member(cj, "enabled")) {
            if (!enabled->is_boolean())
                return Fail(file, cpath + "/enabled", "expected true or false");
            c->SetEnabled(enabled->get<bool>());
        }
        pending_.push_back({c, &cj, file, cpath, scope});
    }
    return true;
}

bool Builder::AddChildren(Object* o, const nlohmann::json& list, const std::string& file,
                          const std::string& path, Scope scope) {
    if (!list.is_array()) return Fail(file, path, "expected an array of objects");
    for (size_t i = 0; i < list.size(); ++i)
        if (!Build(list[i], o, file, path + "/" + std::to_string(i), scope)) return false;
    return true;
}

Object* Builder::Build(const nlohmann::json& j, Object* parent, const std::string& file,
                       const std::string& path, Scope scope) {
    if (!j.is_object()) {
        Fail(file, path, "expected an object {\"name\": ..., \"components\": [...]}");
        return nullptr;
    }
    static const std::unordered_set<std::string_view> keys(std::begin(kObjectKeys),
                                                           std::end(kObjectKeys));
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!keys.count(it.key())) {
            Fail(file, path + "/" + it.key(),
                 "expected one of name, tag, layer, active, position, rotation, scale, "
                 "components, children, template, overrides, keepAcrossScenes (unknown key)");
            return nullptr;
        }
    }
    Object* o = nullptr;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            Fail(file, path + "/template", "expected a template name");
            return nullptr;
        }
        const std::string name = j["template"].get<std::string>();
        if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
            Fail(file, path + "/template", "template '" + name + "' contains itself");
            return nullptr;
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
            return nullptr;
        }
        held.push_back(t);
        templateStack_.push_back(name);
        // The template's own content resolves inside the instance.
        o = Build(t->root, parent, t->file, "", Scope{nullptr, nullptr});
        templateStack_.pop_back();
        if (!o) return nullptr;
        // A template whose root is itself an instance: its paths start at that root.
        if (!scope.templateRoot && !scope.sceneRoots) scope.templateRoot = o;
        if (!ApplyPlacement(o, j, file, path)) return nullptr;
        if (const auto* v = Member(j, "components");
            v && !AddComponents(o, *v, file, path + "/components", scope))
            return nullptr;
        if (const auto* v = Member(j, "children");
            v && !AddChildren(o, *v, file, path + "/children", scope))
            return nullptr;
        if (const auto* v = Member(j, "overrides");
            v && !ApplyOverrides(o, *v, file, path + "/overrides", scope))
            return nullptr;
        return o;
    }
    if (j.contains("overrides")) {
        Fail(file, path + "/overrides", "expected overrides only on a template instance");
        return nullptr;
    }
    o = world_.CreateDetached("Object", parent);
    if (!parent || !made.count(parent)) tops.push_back(o);
    made.insert(o);
    if (!scope.templateRoot && !scope.sceneRoots) scope.templateRoot = o;
    if (!ApplyPlacement(o, j, file, path)) return nullptr;
    if (const auto* v = Member(j, "components");
        v && !AddComponents(o, *v, file, path + "/components", scope))
        return nullptr;
    if (const auto* v = Member(j, "children");
        v && !AddChildren(o, *v, file, path + "/children", scope))
        return nullptr;
    return o;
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
            if (!ApplyPlacement(target, it.value(), file, opath)) return false;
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
        pending_.push_back({c, &it.value(), file, opath, scope});
    }
    return true;
}

bool Builder::ApplyFields() {
    for (auto& p : pending_) {
        const TypeInfo* info = p.component->Type();
        ReadContext ctx;
        ctx.file = p.file;
        ctx.jsonPath = p.path;
        Scope scope = p.scope;
        ctx.resolveObject = [scope](std::string_view path) { return Resolve(scope, path); };
        ctx.resolveTemplate = [](std::string_view name) {
            return TemplateAsset::Load(name, nullptr);
        };
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            const FieldInfo* f = info ? info->FindField(it.key()) : nullptr;
            if (!f) {
                std::string known;
                if (info)
                    for (auto& fi : info->fields) known += (known.empty() ? "" : ", ") + fi.name;
                return Fail(p.file, p.path + "/" + it.key(),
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
    return true;
}

}  // namespace

namespace {
void PreloadIn(const nlohmann::json& j, std::unordered_set<std::string>& seen) {
    if (!j.is_object()) return;
    if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        const std::string& name = t->get_ref<const std::string&>();
        if (seen.insert(name).second)
            if (auto loaded = TemplateAsset::Load(name, nullptr)) PreloadIn(loaded->root, seen);
    }
    if (auto c = j.find("children"); c != j.end() && c->is_array())
        for (const auto& child : *c) PreloadIn(child, seen);
}
}  // namespace

void PreloadTemplates(const SceneAsset& scene) {
    std::unordered_set<std::string> seen;
    if (auto o = scene.doc.find("objects"); o != scene.doc.end() && o->is_array())
        for (const auto& object : *o) PreloadIn(object, seen);
}

struct SceneBuild::State {
    State(World& w, const SceneAsset& sc) : world(w), scene(sc), builder(w, &error) {}
    World& world;
    const SceneAsset& scene;
    std::string error;
    Builder builder;
    SceneRoots sceneRoots;  // the scope's roots point here: it stays put
    std::vector<Object*> roots;
    bool built = false, done = false, failed = false;
};

SceneBuild::SceneBuild(World& world, const SceneAsset& scene)
    : s_(std::make_unique<State>(world, scene)) {}

SceneBuild::~SceneBuild() {
    for (Object* t : s_->builder.tops) s_->world.DiscardBuilt(t);
}

bool SceneBuild::Fail() {
    for (Object* t : s_->builder.tops) s_->world.DiscardBuilt(t);
    s_->builder.tops.clear();
    s_->roots.clear();
    s_->failed = true;
    return false;
}

bool SceneBuild::BuildObjects() {
    State& s = *s_;
    if (s.failed) return false;
    if (s.built) return true;
    s.built = true;
    const auto& objects = s.scene.doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        Object* o = s.builder.Build(objects[i], nullptr, s.scene.file,
                                    "/objects/" + std::to_string(i), Scope{&s.sceneRoots, nullptr});
        if (!o || s.builder.Failed()) return Fail();
        s.roots.push_back(o);
    }
    return true;
}

bool SceneBuild::ReadFields() {
    State& s = *s_;
    if (!BuildObjects()) return false;
    if (s.done) return true;
    s.done = true;
    // References are resolved once everything is built (names no longer change then).
    for (Object* r : s.roots) s.sceneRoots.byName[r->Name()].push_back(r);
    if (!s.builder.ApplyFields()) return Fail();
    for (Object* o : s.builder.keep)
        if (!o->transform().Parent()) s.world.KeepAcrossScenes(o);
    return true;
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
    Object* root = b.Build(tmpl.root, parent, tmpl.file, "", Scope{nullptr, nullptr});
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
