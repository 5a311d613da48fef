/*
 * Picks one hat and one outfit independently, so the two lists may differ in length and either may
 * be empty.
 */
#include "props/RandomClothForNpc.h"

#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(RandomClothForNpc) {
    t.Field("hats", &RandomClothForNpc::hats).Field("cloths", &RandomClothForNpc::cloths);
}

namespace {
void ShowOne(const std::vector<Ref<Object>>& items) {
    if (items.empty()) return;
    const int pick = Random::Range(0, static_cast<int>(items.size()));
    // Each live item is set, shown or hidden, so it does not matter which ones the scene left
    // active.
    for (size_t i = 0; i < items.size(); ++i)
        if (Object* o = items[i].Get()) o->SetActive(static_cast<int>(i) == pick);
}
}  // namespace

void RandomClothForNpc::Start() {
    ShowOne(hats);
    ShowOne(cloths);
}
