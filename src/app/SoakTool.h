#pragma once
// tumblegrot soak: random keys for many steps on every shipped level and on generated
// adventure levels of every size, the cave's bookkeeping checked after every step: the
// registry in step order holding each live entity once, and every grid slot's entity
// registered at that cell. A run that ends (won or lost) is tried again with fresh keys until
// the level has had all its steps. Not part of CI at full length (about 100 million steps);
// the test suite runs a short one. Exit status 0 when nothing broke, 1 when something did, 2
// on bad arguments.
#include <ostream>
#include <string>
#include <vector>

namespace tg {

int RunSoakTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string SoakToolSynopsis();

}  // namespace tg
