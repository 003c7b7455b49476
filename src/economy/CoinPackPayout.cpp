#include "economy/CoinPackPayout.h"

#include "core/PrefKeys.h"
#include "core/Preferences.h"
#include "economy/Buymanager.h"
#include "engine/Engine.h"

namespace kd {

void CoinPackPayout::rewardEarned(const VideoReward& reward) {
    // The pack's own amount is paid, not the network's: the network's figure is a token set on its
    // dashboard (1 "coins"), the same for every pack, and the second network reports none at all.
    if (reward.pack < 0 || reward.pack >= static_cast<int>(kCoinPackCoins.size())) {
        engine().log("Rewarded video for an unknown coin pack; nothing paid");
        return;
    }
    Preferences& prefs = engine().prefs();
    prefs.commitAsOne([&] { addToCounter(prefs, keys::kPlayerMoney, kCoinPackCoins[reward.pack]); });
}

void CoinPackPayout::rewardSkipped() {
    if (auto* coins = engine().findObjectOfType<Buymanager>()) coins->VideoSkipped();
}

} // namespace kd
