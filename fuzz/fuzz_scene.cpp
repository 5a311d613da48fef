// The scene and template reader: any bytes are read as a scene file and as an object template,
// built into a world and thrown away. Content may be refused, with a message; it may never
// crash, hang or leave anything behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzProbe.h"
#include "platform/render/LookModel.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

using fuzz::FuzzMode;
using fuzz::FuzzProbe;
using fuzz::FuzzProbeBase;

RAILSHOT_ENUM(FuzzMode, {{"Idle", 0}, {"Walk", 1}, {"Run", 5}});

RAILSHOT_COMPONENT(FuzzProbeBase) {
    t.Field("baseValue", &FuzzProbeBase::baseValue);
    t.Op("BaseOp", &FuzzProbeBase::BaseOp);
}

RAILSHOT_COMPONENT(FuzzProbe) {
    t.Base<FuzzProbeBase>();
    t.Field("label", &FuzzProbe::label);
    t.Field("count", &FuzzProbe::count);
    t.Field("speed", &FuzzProbe::speed);
    t.Field("flag", &FuzzProbe::flag);
    t.Field("precise", &FuzzProbe::precise);
    t.Field("size", &FuzzProbe::size);
    t.Field("offset", &FuzzProbe::offset);
    t.Field("extra", &FuzzProbe::extra);
    t.Field("turn", &FuzzProbe::turn);
    t.Field("tint", &FuzzProbe::tint);
    t.Field("mode", &FuzzProbe::mode);
    t.Field("target", &FuzzProbe::target);
    t.Field("other", &FuzzProbe::other);
    t.Field("spawn", &FuzzProbe::spawn);
    t.Field("onPing", &FuzzProbe::onPing);
    t.Field("numbers", &FuzzProbe::numbers);
    t.Field("targets", &FuzzProbe::targets);
    t.Field("stats", &FuzzProbe::stats);
    t.Field("waves", &FuzzProbe::waves);
    t.Field("arg", &FuzzProbe::arg);
    t.Field("raw", &FuzzProbe::raw);
    t.Op("Ping", &FuzzProbe::Ping);
    t.Op("SetCount", &FuzzProbe::SetCount);
    t.Op("SetSpeed", &FuzzProbe::SetSpeed);
    t.Op("SetLabel", &FuzzProbe::SetLabel);
    t.Op("SetFlag", &FuzzProbe::SetFlag);
    t.Op("SetTarget", &FuzzProbe::SetTarget);
}

namespace {

platform::World& TheWorld() {
    static platform::World* world = [] {
        platform::Log::SetPrintLevel(platform::LogLevel::Off);
        return new platform::World();
    }();
    return *world;
}

// A refusal is one line that names the file.
void CheckMessage(const std::string& error, const std::string& file) {
    if (error.empty() || error.find(file) == std::string::npos ||
        error.find('\n') != std::string::npos)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::World& world = TheWorld();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t live = platform::HandleTable::LiveCount();

    std::string error;
    if (auto scene = platform::SceneAsset::Parse(text, "fuzz.json", &error)) {
        std::vector<platform::Object*> roots;
        if (platform::BuildScene(world, *scene, &roots, &error)) {
            for (platform::Object* r : roots) world.DiscardBuilt(r);
        } else if (!roots.empty()) {
            std::abort();  // a failed build leaves nothing
        }
    }
    if (auto tmpl = platform::TemplateAsset::Parse(text, "fuzz.json", "fuzz", &error)) {
        error.clear();
        if (platform::Object* root = platform::BuildTemplateInstance(world, *tmpl, nullptr, &error))
            world.DiscardBuilt(root);
        else if (error.empty())
            std::abort();
        // The same file read as a look for a picture: a look or a message, never a crash.
        error.clear();
        if (!platform::LookModel::Build(tmpl->root, tmpl->file, &error) && error.empty())
            std::abort();
    } else {
        CheckMessage(error, "fuzz.json");
    }
    // Everything built was discarded, whatever happened.
    if (platform::HandleTable::LiveCount() != live) std::abort();
    return 0;
}
