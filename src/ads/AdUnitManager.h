#pragma once
// What the interstitial and the rewarded-video managers share: the process's one ad object
// of their unit, made by the first Init, and the main-thread calls on it. Each manager is its
// own instantiation, so each keeps its own ad.
#include <memory>
#include <string>

#include "ads/AdClient.h"

namespace tg {

template <class Manager>
class AdUnitManager {
public:
    static void LoadAd() {
        if (_ad) _ad->Load();
    }
    static bool IsAdLoaded() { return _ad && _ad->IsLoaded(); }
    static void ShowAd() {
        if (_ad) _ad->Show();
    }
    static bool IsInit() { return _isInit; }
    static const std::string& AdUnitId() { return _adUnitId; }
    // As at process start (tests run many launches in one process).
    static void ResetForNewLaunch() {
        _ad.reset();
        _isInit = false;
        _adUnitId.clear();
    }

protected:
    // The first call stores the unit and takes the ad object make() creates; later calls do nothing.
    template <class Make>
    static void InitOnce(const std::string& adUnitId, Make make) {
        if (_isInit) return;
        _isInit = true;
        _adUnitId = adUnitId;
        _ad = make();
    }

    static inline bool _isInit = false;
    static inline std::string _adUnitId;
    static inline std::unique_ptr<IAdObject> _ad;
};

}  // namespace tg
