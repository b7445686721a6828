/*
 * Turns the game's command-line words into launch settings and builds the usage text. Both start
 * from one flag table, whose entries point at the fields of a settings object, so parsing fills
 * that object directly. What a single flag cannot check, such as two flags that need or exclude
 * each other, is checked once parsing has succeeded.
 */
#include "app/LaunchOptions.h"

#include "app/GenTool.h"
#include "app/PaintTool.h"
#include "app/SimTool.h"
#include "app/SoakTool.h"
#include "app/VerifyTool.h"
#include "levels/GameScenes.h"

namespace tg {

namespace {

constexpr const char* kGameFlags = "game flags:";

}  // namespace

// The returned flags keep pointers into o, so o has to outlive the parser that holds them.
std::vector<eng::Flag> LaunchOptions::Flags(LaunchOptions& o) {
    using eng::Flag;
    return {
        Flag::Text("--scene", "NAME", &o.scene, "start on another screen"),
        Flag::Text("--level", "FILE", &o.levelPath, "play that level at once"),
        Flag::Int("--timer", "T", 0, 1'000'000, &o.timer, "seconds on the level's timer, with --level (default 120)"),
        Flag::Int("--lives", "L", 0, 1'000'000, &o.lives, "lives, with --level (default 3)"),
        Flag::Int("--seed", "S", 0, UINT32_MAX, &o.seed,
                  "seed of the cave's random numbers (default: drawn at launch)"),
        Flag::Text("--record", "FILE", &o.recordPath,
                   "write the keys of every step of the level run as a sim input script"),
        Flag::Text("--state-out", "FILE", &o.stateOutPath, "keep the sim JSON of the level as it stands in FILE"),
        Flag::Text("--input", "FILE", &o.inputPath, "play a sim input script in place of the keyboard"),
        Flag::Text("--ui-out", "FILE", &o.uiOutPath, "keep the visible screen's widgets in FILE as JSON"),
        Flag::Switch("--touch", &o.touch, "show the on-screen controls from the start"),
        Flag::OneOf("--ads", {"ok", "fail", "slow", "off"}, &o.ads,
                    "the local test ads: ok (default), fail, slow (load too late) or off"),
        Flag::OneOf("--analytics", {"ok", "fail", "off"}, &o.analytics,
                    "the analytics sink (analytics.jsonl): ok (default), fail or off"),
        Flag::OneOf("--sign-in", {"ok", "fail"}, &o.signIn, "the local game-services sign-in: ok (default) or fail"),
        Flag::Int("--ad-countdown", "N", -1000, 1000, &o.adCountdown,
                  "the interstitial countdown the launch starts with (default: the main menu's 2; 1 or less: an ad "
                  "at the first stop)"),
    };
}

LaunchOptions::Result LaunchOptions::Parse(const std::vector<std::string>& args, eng::ArgParser parser) {
    LaunchOptions o;
    // The parser came in by value, so adding this group leaves the caller's copy as it was.
    parser.Group(kGameFlags, Flags(o));
    const eng::ParsedArgs parsed = parser.Parse(args);
    Result r;
    // Help is answered before errors and leaves the options empty.
    if (parsed.help) {
        r.help = true;
        return r;
    }
    if (!parsed.ok) {
        r.error = parsed.error;
        return r;
    }
    // An untouched timer still holds 120, so the test asks whether the flag was given, not what it
    // holds. With both flags given and no level, the message names --timer.
    if ((parsed.Given("--timer") || parsed.Given("--lives")) && o.levelPath.empty()) {
        r.error = std::string(parsed.Given("--timer") ? "--timer" : "--lives") + " needs --level FILE";
        return r;
    }
    // Naming the play screen together with a level is redundant but accepted; another scene would
    // contradict it.
    if (!o.levelPath.empty() && !o.scene.empty() && o.scene != GameScenes::PLAY) {
        r.error = "--level plays on the \"play\" screen; it cannot be used with --scene " + o.scene;
        return r;
    }
    // Reached only when the checks above pass, so filled options mean a usable command line.
    r.options = o;
    return r;
}

// The throwaway settings give the flag table something to point at; nothing is parsed into them.
std::string LaunchOptions::Usage(eng::ArgParser parser) {
    LaunchOptions unused;
    parser.Group(kGameFlags, Flags(unused));
    return "usage: tumblegrot [window flags] [game flags]\n       " + SimToolSynopsis() + "\n       " +
           GenToolSynopsis() + "\n       " + PaintToolSynopsis() + "\n       " + VerifyToolSynopsis() + "\n       " +
           SoakToolSynopsis() +
           "\nThe game in its window; \"sim\", \"gen\", \"paint\", \"verify\" and \"soak\" run without one (each has "
           "its own --help).\n\n" +
           parser.FlagHelp();
}

}  // namespace tg
