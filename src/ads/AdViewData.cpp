/*
 * Keeps the countdown in one atomic shared by the main thread and ad callbacks.
 */
#include "ads/AdViewData.h"

namespace tg {

void AdViewData::Init(int32_t initCountdown) { _interAdCountdown = initCountdown; }

bool AdViewData::UpdateAndTestCountdown() { return --_interAdCountdown <= 0; }

void AdViewData::DelayNextInterstitial(int32_t countdown) {
    int32_t now = _interAdCountdown.load();
    // A failed exchange reloads now, so the test repeats: 3 raised to 5 stores 5, 7 stays 7.
    while (now < countdown && !_interAdCountdown.compare_exchange_weak(now, countdown)) {}
}

int32_t AdViewData::Countdown() { return _interAdCountdown.load(); }

}  // namespace tg
