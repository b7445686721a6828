// tumblegrot-window: the game in its window, started by tumblegrot with its own arguments.
#include <string>
#include <vector>

#include "app/WindowGame.h"

int main(int argc, char** argv) { return tg::RunWindowGame(std::vector<std::string>(argv + 1, argv + argc)); }
