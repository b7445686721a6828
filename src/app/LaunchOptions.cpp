#include "app/LaunchOptions.h"

#include "app/ArgValues.h"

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
        if (flag == "--scene" || flag == "--level" || flag == "--record" || flag == "--state-out" ||
            flag == "--input") {
            if (!ArgValues::TakeValue(args, i, value, error)) return fail();
            if (value.empty()) {
                error = flag + " needs a non-empty value";
                return fail();
            }
            (flag == "--scene"       ? o.scene
             : flag == "--level"     ? o.levelPath
             : flag == "--record"    ? o.recordPath
             : flag == "--state-out" ? o.stateOutPath
                                     : o.inputPath) = value;
        } else if (flag == "--timer" || flag == "--lives") {
            if (!ArgValues::TakeValue(args, i, value, error) ||
                !ArgValues::ParseInt(flag, value, 0, 1'000'000, n, error))
                return fail();
            (flag == "--timer" ? o.timer : o.lives) = static_cast<int>(n);
            (flag == "--timer" ? timerGiven : livesGiven) = true;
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
           "  --input FILE        play a sim input script, step for step, in place of the keys\n";
}

}  // namespace tg
