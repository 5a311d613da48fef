#include "economy/GoldManager.h"

#include "platform/scene/Registry.h"

bool GoldManager::WalletGold(int* gold) {
    if (!Instance()) return false;
    if (gold) *gold = Gold();
    return true;
}

RAILSHOT_COMPONENT(GoldManager) {
    t.Base<SingletonBase>();
    GoldManager::ReflectWallet(t);
    t.Op("SetGold", &GoldManager::SetGold);
}

#include "player/PlayerHealth.h"

// The health pool's low-health offer asks the wallet for its balance.
[[maybe_unused]] static const bool kWalletLinked = [] {
    PlayerHealth::links.walletGold = &GoldManager::WalletGold;
    return true;
}();
