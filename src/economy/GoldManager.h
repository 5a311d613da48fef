#pragma once
// The gold wallet: the persisted "Gold" balance, its money-panel label with the counting
// display, and the flying coins (see Wallet.h). Every gold payment and reward goes through it.
#include <algorithm>

#include "economy/Wallet.h"

class GoldManager : public Wallet<GoldManager> {
public:
    static constexpr const char* kBalanceKey = "Gold";

    // The stored gold, 0 on a fresh install; usable with no wallet in the scene.
    static int Gold() { return Balance(); }
    void SetGold(int value) { SetBalance(value); }

    // A burst sends exactly the icons asked for (none for 0).
    static int IconCount(int amount) { return std::max(0, amount); }
    static void OnStored(int) {}
};
