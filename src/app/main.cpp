// tumblegrot: the game in its window, or one of the headless tools ("sim", "gen").
#include <iostream>
#include <string>
#include <vector>

#include "app/GenTool.h"
#include "app/SimTool.h"
#include "app/WindowGame.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "sim" || args[0] == "gen")) {
        const std::string tool = args[0];
        args.erase(args.begin());
        return tool == "sim" ? tg::RunSimTool(args, std::cout, std::cerr) : tg::RunGenTool(args, std::cout, std::cerr);
    }
    return tg::RunWindowGame(args);
}
