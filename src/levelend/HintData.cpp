/*
 * Serves one random hint from a shared asset, or an empty string when there is none to show.
 */
#include "levelend/HintData.h"

#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/storage/DataAssets.h"

void HintData::Reflect(platform::RecordBuilder<HintData>& r) {
    r.Field("_hints", &HintData::_hints);
}

std::string HintData::GetHint() const {
    if (_hints.empty()) return "";
    // The upper bound is exclusive: three hints give an index from 0 to 2.
    const int i = platform::Random::Range(0, static_cast<int>(_hints.size()));
    return _hints[static_cast<size_t>(i)];
}

std::shared_ptr<const HintData> HintData::Load() {
    std::string err;
    auto data = platform::DataAssets::Load<HintData>("HintData", &err);
    if (data) return data;
    platform::Log::Error("HintData: " + err + "; no hints");
    // Built once and shared, so Load never returns null and callers can use the result directly.
    static const auto empty = std::make_shared<const HintData>();
    return empty;
}
