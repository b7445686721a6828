/*
 * Turns the words of a command line into flag values. On failure both functions return false with
 * a message that begins with the flag, and leave the caller's output as it was.
 */
#include "app/ArgValues.h"

#include <charconv>

namespace tg {

bool ArgValues::ParseInt(const std::string& flag, const std::string& text, int64_t min, int64_t max, int64_t& out,
                         std::string& error) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // For "12x" the parse stops at the x, so ptr != end refuses it.
    if (text.empty() || ec == std::errc::invalid_argument || ptr != end) {
        error = flag + " needs a whole number, got '" + text + "'";
        return false;
    }
    // A number too big for int64_t leaves value at 0, which may lie within [min, max], so ec has
    // to be tested too.
    if (ec == std::errc::result_out_of_range || value < min || value > max) {
        error =
            flag + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ", got '" + text + "'";
        return false;
    }
    out = value;
    return true;
}

bool ArgValues::TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

}  // namespace tg
