// tumblegrot: the game in its window, or one of the headless tools ("sim", "gen", "paint", "verify", "soak").
#include <iostream>
#include <string>
#include <vector>

#include "app/GenTool.h"
#include "app/PaintTool.h"
#include "app/SimTool.h"
#include "app/SoakTool.h"
#include "app/VerifyTool.h"
#include "app/WindowGame.h"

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
        return tool == "sim" ? tg::RunSimTool(args, std::cout, std::cerr) : tg::RunGenTool(args, std::cout, std::cerr);
    }
    return tg::RunWindowGame(args);
}
