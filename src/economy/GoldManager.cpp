/*
 * Registers the gold wallet: the shared Wallet members plus SetGold.
 */
#include "economy/GoldManager.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(GoldManager) {
    t.Base<SingletonBase>();
    GoldManager::ReflectWallet(t);
    t.Op("SetGold", &GoldManager::SetGold);
}
