// tumblegrot: the headless tools ("sim", "gen", "paint", "verify", "soak") run here, in a
// program that loads no window library, so they start at once; anything else is the game in
// its window, which this program hands to tumblegrot-window beside it. In a browser the page
// is the window game.
#include <iostream>
#include <string>
#include <vector>

#include "app/GenTool.h"
#include "app/PaintTool.h"
#include "app/SimTool.h"
#include "app/SoakTool.h"
#include "app/VerifyTool.h"
#ifdef __EMSCRIPTEN__
#include "app/WindowGame.h"
#else
#include "app/HandOffToWindow.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "verify")
        return tg::RunVerifyTool({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "soak")
        return tg::RunSoakTool({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && (args[0] == "sim" || args[0] == "gen" || args[0] == "paint")) {
        const std::string tool = args[0];
        args.erase(args.begin());
        if (tool == "paint") return tg::RunPaintTool(args, std::cout, std::cerr);
        return tool == "sim" ? tg::RunSimToolAtProgramEnd(args, std::cout, std::cerr)
                             : tg::RunGenTool(args, std::cout, std::cerr);
    }
#ifdef __EMSCRIPTEN__
    return tg::RunWindowGame(args);
#else
    return tg::HandOffToWindowGame(argv);
#endif
}
