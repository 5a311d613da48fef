// Content checks of animation: what animation events, tracks and timeline signals name must
// be there, so a misspelt operation is found by `railshot --validate` and not in play.
#include <filesystem>

#include "platform/anim/Animator.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"
#include "platform/storage/Assets.h"

namespace platform {

// Makes ahead of play the tests an Animator makes only as it runs: FireEvents calls CheckCall when
// an event first fires, and ApplyPose warns about a binding whose object it cannot find. Inactive
// objects are no exception for a controller that has one bad name, but an animator without a
// controller has nothing to test.
RAILSHOT_SCENE_CHECK(AnimationBindings, world, index, report) {
    for (Animator* a : world.FindObjectsOfType<Animator>(true)) {
        const AnimatorController* c = a->Controller();
        if (!c) continue;
        Object* o = a->GetObject();
        for (const AnimState& s : c->states)
            for (const AnimEvent& e : s.events)
                if (std::string p = CheckCall(o, e.op, e.component, e.arg); !p.empty())
                    report.Problem(o, "animation event '" + e.op + "' of state '" + s.name +
                                          "' in controller '" + c->name + "': " + p);
        // An empty path stands for the animator's own object, so there is nothing to look up.
        for (const AnimBinding& b : c->bindings)
            if (!b.path.empty() && !o->transform().Find(b.path))
                report.Problem(o, "controller '" + c->name + "' animates '" + b.path +
                                      "', which is not there");
    }
    for (PlayableDirector* d : world.FindObjectsOfType<PlayableDirector>(true)) {
        const TimelineAsset* t = d->timeline.asset.get();
        if (!t) continue;
        Object* o = d->GetObject();
        for (const std::string& path : t->targets)
            if (!d->ResolvePath(path))
                report.Problem(
                    o, "timeline '" + t->name + "' names '" + path + "', which is not there");
        for (const TimelineSignal& s : t->signals) {
            Object* target = d->ResolvePath(t->targets[s.target]);
            // The loop over targets has already reported a path that does not resolve, so its
            // signals add no second message.
            if (!target) continue;
            if (std::string p = CheckCall(target, s.op, s.component, s.arg); !p.empty())
                report.Problem(o, "timeline '" + t->name + "' signal '" + s.op + "' at " +
                                      std::to_string(s.time) + " s: " + p);
        }
    }
}

// Every controller and timeline file parses, also those no scene names yet.
RAILSHOT_PROJECT_CHECK(AnimationAssets, buildList, report) {
    namespace fs = std::filesystem;
    for (const char* folder : {"anim", "timelines"}) {
        const fs::path root = Assets::Path(folder);
        std::error_code ec;
        // A project without one of the folders is in order, so this is no problem to report.
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // Load takes the name relative to the folder, without extension and with forward
            // slashes: anim/doors/gate.json is loaded as doors/gate.
            const std::string name =
                fs::relative(it->path(), root).replace_extension().generic_string();
            std::string err;
            // The folder decides which parser reads the file; the asset itself is dropped, as only
            // success and the error text matter here.
            const bool ok = std::string(folder) == "anim"
                                ? AnimatorController::Load(name, &err) != nullptr
                                : TimelineAsset::Load(name, &err) != nullptr;
            if (!ok) report.ProblemIn(it->path().string(), err);
        }
    }
}

}  // namespace platform
