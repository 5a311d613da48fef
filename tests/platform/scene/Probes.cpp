/*
 * Implements the journal and the probe's hooks, and registers the probe components' fields and
 * operations by name. A hook writes its line first and then runs the test's callback if one is
 * set, so whatever the callback triggers is journaled after it. The frame hooks write lines only
 * when logFrames is on, but count their calls regardless.
 */
#include "Probes.h"

#include "platform/scene/Registry.h"

namespace coretest {

std::vector<std::string>& Journal::Lines() {
    // One list serves the whole process and is built on first use. Lines stay until Clear, so a
    // test that reads the order has to clear what earlier ones left.
    static std::vector<std::string> lines;
    return lines;
}

std::string Journal::Text(const std::string& filter) {
    std::string out;
    for (const auto& l : Lines()) {
        // An empty filter keeps everything. With "a.Awake", "a.Start" and "b.Awake" stored, the
        // filter ".Awake" gives "a.Awake b.Awake".
        if (!filter.empty() && l.find(filter) == std::string::npos) continue;
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

void CoreProbe::Awake() {
    Journal::Add(label + ".Awake");
    if (onAwake) onAwake(*this);
}
void CoreProbe::OnEnable() {
    Journal::Add(label + ".OnEnable");
    if (onEnable) onEnable(*this);
}
void CoreProbe::Start() {
    Journal::Add(label + ".Start");
    if (onStart) onStart(*this);
}
void CoreProbe::Update() {
    ++updates;
    if (logFrames) Journal::Add(label + ".Update");
    if (onUpdate) onUpdate(*this);
}
void CoreProbe::LateUpdate() {
    ++lates;
    if (logFrames) Journal::Add(label + ".LateUpdate");
    if (onLate) onLate(*this);
}
void CoreProbe::FixedUpdate() {
    ++fixeds;
    if (logFrames) Journal::Add(label + ".FixedUpdate");
}
void CoreProbe::OnDisable() {
    Journal::Add(label + ".OnDisable");
    if (onDisable) onDisable(*this);
}
void CoreProbe::OnDestroy() {
    Journal::Add(label + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
}

// The numbers must match the enum in the header, where Run jumps to 5.
RAILSHOT_ENUM(ProbeMode, {{"Idle", 0}, {"Walk", 1}, {"Run", 5}});

RAILSHOT_COMPONENT(CoreProbeBase) {
    t.Field("baseValue", &CoreProbeBase::baseValue);
    t.Op("BaseOp", &CoreProbeBase::BaseOp);
}

RAILSHOT_COMPONENT(CoreProbe) {
    // Brings in baseValue and BaseOp, which are registered once on the base.
    t.Base<CoreProbeBase>();
    t.Field("label", &CoreProbe::label)
        .Field("count", &CoreProbe::count)
        .Field("speed", &CoreProbe::speed)
        .Field("flag", &CoreProbe::flag)
        .Field("precise", &CoreProbe::precise)
        .Field("size", &CoreProbe::size)
        .Field("offset", &CoreProbe::offset)
        .Field("extra", &CoreProbe::extra)
        .Field("turn", &CoreProbe::turn)
        .Field("tint", &CoreProbe::tint)
        .Field("mode", &CoreProbe::mode)
        .Field("target", &CoreProbe::target)
        .Field("other", &CoreProbe::other)
        .Field("spawn", &CoreProbe::spawn)
        .Field("onPing", &CoreProbe::onPing)
        .Field("numbers", &CoreProbe::numbers)
        .Field("targets", &CoreProbe::targets)
        .Field("stats", &CoreProbe::stats)
        .Field("arg", &CoreProbe::arg)
        .Field("raw", &CoreProbe::raw);
    t.Op("Ping", &CoreProbe::Ping)
        .Op("SetCount", &CoreProbe::SetCount)
        .Op("SetSpeed", &CoreProbe::SetSpeed)
        .Op("SetLabel", &CoreProbe::SetLabel)
        .Op("SetFlag", &CoreProbe::SetFlag)
        .Op("SetTarget", &CoreProbe::SetTarget)
        .Op("FirePing", &CoreProbe::FirePing);
}

RAILSHOT_COMPONENT(CoreQuiet) {
    t.Field("value", &CoreQuiet::value);
}

RAILSHOT_COMPONENT(CoreCounter) {}

}  // namespace coretest
