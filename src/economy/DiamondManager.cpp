/*
 * Registers the diamond wallet: the shared Wallet members plus the SetDiamond operation.
 */
#include "economy/DiamondManager.h"

#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(DiamondManager) {
    t.Base<SingletonBase>();
    DiamondManager::ReflectWallet(t);
    t.Op("SetDiamond", &DiamondManager::SetDiamond);
}
