#pragma once
// tumblegrot verify [PACK...] [--assets DIR]: replays the winning script kept beside every
// level of the hand-made packs (or of the packs named) without a window, one line a level,
// then "N passed, N failed". A level changed since its replay was recorded is reported as
// changed. Exit status 0 when every level passed, 1 when one failed, 2 on bad arguments.
#include <ostream>
#include <string>
#include <vector>

namespace tg {

int RunVerifyTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string VerifyToolSynopsis();

}  // namespace tg
