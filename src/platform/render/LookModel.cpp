/*
 * Turns a template's JSON tree into a flat list of meshes with matrices and a box around them,
 * without creating scene objects. Load looks in the cache first, and otherwise reads the template
 * and passes its root to Build. Build walks the tree with a Builder, which multiplies transforms
 * on the way down and appends a part for each enabled mesh renderer, then measures the box from
 * the parts. The first read error stops the whole walk, and its message comes back through the
 * ReadContext. The cache is shared between threads behind a mutex and remembers failures as well
 * as models.
 */
#include "platform/render/LookModel.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneFile.h"

namespace platform {

namespace {

// State of one walk: `parts` points into the model being built, which must outlive the Builder,
// and `ctx` tracks the file and JSON path that error messages name.
struct Builder {
    std::vector<LookPart>* parts;
    ReadContext ctx;
    int depth = 0;

    // A missing key counts as success and leaves `out` as it was, so callers set the default
    // first; false means the key is there but could not be read.
    template <class T>
    bool ReadField(const nlohmann::json& node, const char* key, T* out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        ReadContext::Scope s(ctx, key);
        return FieldCodec<T>::Read(*it, *out, ctx);
    }

    bool Node(const nlohmann::json& node, const mat4& parent, bool isRoot) {
        if (!node.is_object()) return ctx.Fail("an object");
        bool active = true;
        if (!ReadField(node, "active", &active)) return false;
        // Returns before the template, components and children are looked at, so an inactive
        // object hides its whole subtree.
        if (!active) return true;
        vec3 position(0.f), scale(1.f), euler(0.f);
        if (!ReadField(node, "position", &position) || !ReadField(node, "rotation", &euler) ||
            !ReadField(node, "scale", &scale))
            return false;
        // The root stands at the origin of the look's own space.
        const mat4 local = isRoot ? mat4(1.f)
                                  : glm::translate(mat4(1.f), position) *
                                        glm::mat4_cast(math::Euler(euler)) *
                                        glm::scale(mat4(1.f), scale);
        // Parent on the left: a point is scaled, rotated and moved by this object first, then by
        // its ancestors.
        const mat4 here = parent * local;
        if (auto t = node.find("template"); t != node.end()) {
            std::string name;
            ReadContext::Scope s(ctx, "template");
            if (!FieldCodec<std::string>::Read(*t, name, ctx)) return false;
            // The limit ends templates that include themselves, directly or through others, which
            // would otherwise recurse without end.
            if (++depth > 16) return ctx.Fail("templates nested less than 16 deep");
            std::string why;
            auto inner = TemplateAsset::Load(name, &why);
            if (!inner) return ctx.Fail("a template that loads (" + why + ")");
            const std::string file = ctx.file, path = ctx.jsonPath;
            // Errors inside the inner template must name its own file and a path from its own
            // root, so both are switched for the call and put back afterwards.
            ctx.file = inner->file;
            ctx.jsonPath.clear();
            // The inner root is walked as a root, so its own position, rotation and scale are
            // replaced by those of the object that instances it. That object's own components and
            // children are still added below.
            const bool ok = Node(inner->root, here, true);
            ctx.file = file;
            ctx.jsonPath = path;
            --depth;
            if (!ok) return false;
        }
        if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
            ReadContext::Scope s(ctx, "components");
            for (size_t i = 0; i < comps->size(); ++i) {
                const nlohmann::json& c = (*comps)[i];
                ReadContext::Scope si(ctx, std::to_string(i));
                if (!c.is_object()) continue;
                // Only mesh renderers count; a type that is not text names none.
                const auto typeAt = c.find("type");
                if (typeAt == c.end() || !typeAt->is_string()) continue;
                const std::string type = typeAt->get<std::string>();
                if (type != "MeshRenderer" && type != "SkinnedMeshRenderer") continue;
                // Only an explicit boolean false switches a renderer off; a missing or non-boolean
                // "enabled" leaves it on.
                if (c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"]) continue;
                LookPart part;
                part.model = here;
                if (!ReadField(c, "mesh", &part.mesh) || !ReadField(c, "material", &part.material))
                    return false;
                parts->push_back(part);
            }
        }
        if (auto kids = node.find("children"); kids != node.end()) {
            ReadContext::Scope s(ctx, "children");
            if (!kids->is_array()) return ctx.Fail("an array of objects");
            for (size_t i = 0; i < kids->size(); ++i) {
                ReadContext::Scope si(ctx, std::to_string(i));
                if (!Node((*kids)[i], here, false)) return false;
            }
        }
        return true;
    }
};

std::mutex cacheMutex;
// A null value marks a template that failed to load or build, so it is not read again until
// ClearCache.
std::map<std::string, std::shared_ptr<const LookModel>, std::less<>> cache;

}  // namespace

std::shared_ptr<LookModel> LookModel::Build(const nlohmann::json& root, const std::string& file,
                                            std::string* error) {
    auto model = std::make_shared<LookModel>();
    Builder b{&model->parts, {}};
    b.ctx.file = file;
    if (!b.Node(root, mat4(1.f), true)) {
        if (error) *error = b.ctx.error;
        return nullptr;
    }
    if (model->parts.empty()) {
        if (error) *error = file + ": a look needs at least one mesh renderer";
        return nullptr;
    }
    // Starts inside out so that the first corner replaces both ends; the check above guarantees at
    // least one part.
    vec3 lo(1e30f), hi(-1e30f);
    for (const LookPart& p : model->parts) {
        const vec3 h = HalfExtents(p.mesh);
        // Each bit of `corner` picks the sign of one axis: 5 (binary 101) gives +x, -y, +z. All
        // eight are transformed because a rotated box can reach its extremes at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const vec3 c((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y,
                         (corner & 4) ? h.z : -h.z);
            const vec3 w = vec3(p.model * glm::vec4(c, 1.f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    }
    model->boundsMin = lo;
    model->boundsMax = hi;
    return model;
}

std::shared_ptr<const LookModel> LookModel::Load(std::string_view templateName,
                                                 std::string* error) {
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        if (auto it = cache.find(templateName); it != cache.end()) {
            if (!it->second && error) *error = std::string(templateName) + ": not a look";
            return it->second;
        }
    }
    // The lock is not held while reading and building, so two threads may build the same look at
    // once; emplace then keeps the entry that came first, and each caller still gets a complete
    // model.
    std::string why;
    std::shared_ptr<const LookModel> model;
    if (auto t = TemplateAsset::Load(templateName, &why)) model = Build(t->root, t->file, &why);
    if (!model && error) *error = why;
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache.emplace(std::string(templateName), model);
    return model;
}

// Flat shapes have a zero along their thin axis: a plane spans 10 by 10 in x and z, a quad 1 by 1
// in x and y. Capsules and cylinders are 2 tall.
vec3 LookModel::HalfExtents(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {0.5f, 1.f, 0.5f};
        case PrimitiveType::Plane:
            return {5.f, 0.f, 5.f};
        case PrimitiveType::Quad:
            return {0.5f, 0.5f, 0.f};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

void LookModel::ClearCache() {
    std::lock_guard<std::mutex> lock(cacheMutex);
    // Models still held by callers stay alive through their shared_ptr; only later loads read the
    // templates again.
    cache.clear();
}

}  // namespace platform
