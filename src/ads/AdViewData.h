#pragma once
// The countdown of visits to the interstitial stop before an interstitial may show again.
// Rewarded videos push it back from ad callbacks, which may run on another thread, so it is
// atomic.
#include <atomic>
#include <cstdint>

namespace tg {

class AdViewData {
public:
    // Sets the countdown (the first main menu of a launch).
    static void Init(int32_t initCountdown);
    // One visit: decrements, then true when the countdown is now 0 or less.
    static bool UpdateAndTestCountdown();
    // Raises the countdown to countdown if it is lower.
    static void DelayNextInterstitial(int32_t countdown);
    static int32_t Countdown();

private:
    static inline std::atomic<int32_t> _interAdCountdown{0};
};

}  // namespace tg
