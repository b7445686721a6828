#pragma once
// `tumblegrot gen --size TINY|SMALL|MEDIUM|LARGE|EXTRA_LARGE --seed N`: prints the adventure
// level lines of that seed, one per line, from the first adventure pack of the assets.
#include <ostream>
#include <string>
#include <vector>

namespace tg {

// args: the words after "gen". Returns the exit status: 0 printed (or --help), 2 bad arguments
// or assets (message on err), 3 the seed gives no level.
int RunGenTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// "tumblegrot gen --size ... --seed N", from the flag table.
std::string GenToolSynopsis();

}  // namespace tg
