#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// 32 named layers. A layer mask has bit i set for layer i.
class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast": what a ray cast hits when no mask is given.
    static constexpr uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycast);

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace platform
