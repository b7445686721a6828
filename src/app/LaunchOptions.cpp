#include "app/LaunchOptions.h"

#include "app/ArgValues.h"
#include "services/LocalServices.h"

namespace tg {

LaunchOptions::Result LaunchOptions::Parse(const std::vector<std::string>& args) {
    LaunchOptions o;
    bool timerGiven = false, livesGiven = false;
    std::string error;
    auto fail = [&] { return Result{std::nullopt, error}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::string value;
        int64_t n = 0;
        if (flag == "--scene" || flag == "--level" || flag == "--record" || flag == "--state-out") {
            if (!ArgValues::TakeValue(args, i, value, error)) return fail();
            if (value.empty()) {
                error = flag + " needs a non-empty value";
                return fail();
            }
            (flag == "--scene"    ? o.scene
             : flag == "--level"  ? o.levelPath
             : flag == "--record" ? o.recordPath
                                  : o.stateOutPath) = value;
        } else if (flag == "--timer" || flag == "--lives") {
            if (!ArgValues::TakeValue(args, i, value, error) ||
                !ArgValues::ParseInt(flag, value, 0, 1'000'000, n, error))
                return fail();
            (flag == "--timer" ? o.timer : o.lives) = static_cast<int>(n);
            (flag == "--timer" ? timerGiven : livesGiven) = true;
        } else if (flag == "--ads" || flag == "--analytics" || flag == "--sign-in") {
            if (!ArgValues::TakeValue(args, i, value, error)) return fail();
            (flag == "--ads" ? o.ads : flag == "--analytics" ? o.analytics : o.signIn) = value;
        } else if (flag == "--ad-countdown") {
            if (!ArgValues::TakeValue(args, i, value, error) ||
                !ArgValues::ParseInt(flag, value, -1000, 1000, n, error))
                return fail();
            o.adCountdown = static_cast<int>(n);
        } else if (flag == "--seed") {
            if (!ArgValues::TakeValue(args, i, value, error) ||
                !ArgValues::ParseInt(flag, value, 0, UINT32_MAX, n, error))
                return fail();
            o.seed = static_cast<uint32_t>(n);
        } else {
            error = "unknown argument '" + flag + "'";
            return fail();
        }
    }
    const std::string switchError = ServiceSwitches{o.ads, o.analytics, o.signIn}.Check();
    if (!switchError.empty()) {
        error = switchError;
        return fail();
    }
    if ((timerGiven || livesGiven) && o.levelPath.empty()) {
        error = std::string(timerGiven ? "--timer" : "--lives") + " needs --level FILE";
        return fail();
    }
    if (!o.levelPath.empty() && !o.scene.empty() && o.scene != "play") {
        error = "--level plays on the \"play\" screen; it cannot be used with --scene " + o.scene;
        return fail();
    }
    return Result{o, {}};
}

const char* LaunchOptions::Usage() {
    return "  --scene NAME        start on another screen\n"
           "  --level FILE        play that level at once (with --timer T, default 120; --lives L, default 3)\n"
           "  --seed S            seed of the cave's random numbers (default: drawn at launch)\n"
           "  --record FILE       write the keys of every step of the level run as a sim input script\n"
           "  --state-out FILE    write the sim JSON of the level as it stands at exit\n"
           "  --ads MODE          the local test ads: ok (default), fail, slow (load too late) or off\n"
           "  --analytics MODE    the analytics sink (analytics.jsonl): ok (default), fail or off\n"
           "  --sign-in MODE      the local game-services sign-in: ok (default) or fail\n"
           "  --ad-countdown N    the interstitial countdown the launch starts with (default: the main\n"
           "                      menu's 2, an ad at every second stop; 1 or less: at the first stop)\n";
}

}  // namespace tg
