// The main menu's side of the rewarded-video bonus: the icon and text of a pending bonus,
// the weighted roulette, and the video's answers.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/LevelsPack.h"
#include "menus/MainMenuController.h"
#include "menus/PackView.h"
#include "menus/PacksPanel.h"
#include "menus/RewardPanel.h"
#include "play/ScreenServices.h"

namespace tg {

MainMenuController::BonusVisuals MainMenuController::GetPackBonusVisuals(LevelsPack& pack) const {
    // The pack's own bonus is read, so a bonus just given must already be in the pack when this
    // runs.
    const RewardBonusType kind = pack.Bonus();
    BonusVisuals out;
    if (auto it = BonusSprites.find(kind); it != BonusSprites.end()) out.sprite = it->second;
    // A kind without an entry and an entry with an empty name both end here; the text is still
    // returned, so the page shows the amount without its icon.
    if (out.sprite.empty()) eng::Log::Error("no sprite for bonus " + ToString(kind));
    out.text = "+ " + std::to_string(pack.BonusAmount());
    return out;
}

// Walks the weights, taking each from r until nothing is left. With weights 3, 0, 2 and r from 1
// to 5, r = 3 falls to 0 at slot 0, while r = 4 goes 1, 1, -1 and picks slot 2. A slot without a
// positive weight is never picked, and -1 means the weights ran out first.
int MainMenuController::ChooseRouletteSlot(const std::vector<RewardBonusSlot>& roulette, int32_t r) {
    for (size_t i = 0; i < roulette.size(); ++i) {
        r -= roulette[i].Weight;
        if (r <= 0 && roulette[i].Weight > 0) return static_cast<int>(i);
    }
    return -1;
}

void MainMenuController::DoRewardWithBonus(PackView& packView) {
    // Summed in 64 bits so that large weights cannot wrap; the bound below then leaves room for
    // the + 1 in 32 bits.
    int64_t sum = 0;
    for (const RewardBonusSlot& slot : RewardBonusRoulette) sum += slot.Weight;
    LevelsPack* pack = packView.Pack();
    const int chosen =
        sum > 0 && sum < INT32_MAX && pack
            ? ChooseRouletteSlot(RewardBonusRoulette, eng::Random::Shared().Range(1, static_cast<int32_t>(sum) + 1))
            : -1;
    if (chosen < 0) {
        eng::Log::Error(name() + ": the bonus roulette has no slot to give");
        return;
    }
    const RewardBonusSlot& slot = RewardBonusRoulette[static_cast<size_t>(chosen)];
    // Given before the panel is looked at: a menu without one still hands out the bonus, it only
    // shows nothing.
    pack->GiveBonus(slot.Type, slot.Amount);
    const BonusVisuals look = GetPackBonusVisuals(*pack);
    if (!RewardPanel) return;
    RewardPanel->Setup(PacksPanel, look.sprite, look.text);
    RewardPanel->gameObject().SetActive(true);
}

void MainMenuController::OnVideoRewarded(PackView* packView) {
    // Only remembers the page and that a reward is due; the roulette is not drawn in this call.
    _rewardedPackView = packView;
    _mustGiveReward = true;
    Ads().DelayNextInterstitial(VideoRewardDelayInterstitial);
}

void MainMenuController::LoadNewVideoAd() {
    // Bound through _callbacks, like the sign-in answer, so a menu that is gone by then is not
    // called.
    Ads().LoadRewardedVideo(_callbacks.Bind<>([this] { OnVideoAdLoaded(); }));
}

}  // namespace tg
