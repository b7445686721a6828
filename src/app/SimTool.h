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
// The same for the tool's own program, which ends right after: the level run is left standing
// once printed, since taking a big cave down object by object costs about what building it did.
int RunSimToolAtProgramEnd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// "tumblegrot sim --level FILE [--input FILE] ...", from the flag table.
std::string SimToolSynopsis();

}  // namespace tg
