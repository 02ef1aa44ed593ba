/*
 * Turns a granted reward into a change of one saved balance. PayRewardFor finds the settings on
 * the calling link's object and hands them to PayReward, which reads, adds and writes back;
 * neither tells its caller whether anything was paid.
 */
#include "ads/RewardPayment.h"

#include "game_state/Coins.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

void PayReward(eng::Store& store, const RewardSettings& reward) {
    if (!store.HasKey(reward.DB_Key)) return;
    if (reward.IsRewardedValueInt)
        store.SetInt(reward.DB_Key, game_state::SaturatingAdd(store.GetInt(reward.DB_Key), reward.RewardedValueInt));
    else
        store.SetFloat(reward.DB_Key, store.GetFloat(reward.DB_Key) + static_cast<float>(reward.RewardedValueFloat));
}

void PayRewardFor(const eng::Component& link) {
    // The search is by the settings base, so the entry class that derives from it need not be
    // included here.
    if (const auto* reward = link.object().Find<RewardSettings>()) PayReward(link.engine().store(), *reward);
    else link.Log(link.type().name + " on \"" + link.object().Path() +
                  "\": no VeltoRewardedVedio2019 beside it to pay the reward by");
}
