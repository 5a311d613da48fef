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
