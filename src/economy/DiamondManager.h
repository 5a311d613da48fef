#pragma once
// The diamond wallet, twin of the gold wallet (see Wallet.h): the persisted "Diamond" balance,
// its label with the counting display and the flying diamonds. It keeps the gold wallet's
// operation names (SpendGold, EarnGoldWithBuy, SetCoinUIs, ...); only the balance accessors
// are Diamond and SetDiamond.
#include <algorithm>
#include <string>

#include "economy/Wallet.h"

class DiamondManager : public Wallet<DiamondManager> {
public:
    static constexpr const char* kBalanceKey = "Diamond";

    // The stored diamonds, 0 on a fresh install; usable with no wallet in the scene.
    static int Diamond() { return Balance(); }
    void SetDiamond(int value) { SetBalance(value); }

    // A burst always sends at least two diamonds.
    static int IconCount(int amount) { return std::max(2, amount); }
    // Every store of the diamond balance is logged.
    static void OnStored(int value) { platform::Log::Info("Diamond : " + std::to_string(value)); }
};
