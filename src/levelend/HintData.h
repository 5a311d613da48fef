#pragma once
// The fail panel's hints: short tips, one shown at random after a death.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Record.h"

struct HintData {
    std::vector<std::string> _hints;

    // One hint chosen uniformly at random; "" for an empty list.
    std::string GetHint() const;

    // The shared asset "HintData"; a missing or broken one is logged and gives no hints.
    static std::shared_ptr<const HintData> Load();
    static void Reflect(platform::RecordBuilder<HintData>& r);
};
