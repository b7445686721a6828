#pragma once
// tumblegrot sim --level FILE [--input FILE] [--steps N] [--seed S] [--timer T] [--lives L]
// Plays a level headlessly and prints one JSON object (SimReport). Bad arguments or files:
// a message on err and exit status 2.
#include <iosfwd>
#include <string>
#include <vector>

namespace tg {

// args: the arguments after "sim". --help prints the flags on out and returns 0.
int RunSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// "tumblegrot sim --level FILE [--input FILE] ...", from the flag table.
std::string SimToolSynopsis();

}  // namespace tg
