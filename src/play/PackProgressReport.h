#pragma once
// Records a won level in the packs: an unlock-mode win first unlocks the pack's next level,
// then the pack holder updates the hiscore, the adventure counters and the diamond total.
// Every context holds one among its reports; without packs it records nothing.
#include <cstdint>

#include "play/ScreenServices.h"

namespace tg {

class GameContext;

class PackProgressReport : public ILevelRunReport {
public:
    explicit PackProgressReport(const GameContext& context) : _context(context) {}
    void OnLevelWon(PlayState& state, int32_t diamonds) override;

private:
    const GameContext& _context;
};

}  // namespace tg
