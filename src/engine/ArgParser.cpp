/*
 * Reads command-line words into typed fields and writes the usage texts from the same tables. Each
 * flag carries a closure that checks its text and stores the result through a raw pointer, so the
 * targets must outlive every Parse. Parse finds the flag, takes its value and runs that closure at
 * once. Fields filled before a bad word therefore keep their new values, and a caller should look
 * at ok and help before using them.
 */
#include "engine/ArgParser.h"

#include <algorithm>
#include <charconv>

#include "engine/Printable.h"

namespace eng {

namespace {

constexpr const char* kHelpFlag = "--help";
constexpr const char* kHelpLine = "print this help and exit";

std::string Spelled(const Flag& f) { return f.IsSwitch() ? f.Name() : f.Name() + " " + f.ValueName(); }

}  // namespace

Flag Flag::Switch(std::string name, bool* target, std::string help) {
    // The empty value name is what makes this a switch, so Parse takes no word after it. The field
    // is only ever set to true; its initial value stands when the flag is absent.
    return Flag(std::move(name), "", std::move(help), [target](const std::string&, std::string&) {
        *target = true;
        return true;
    });
}

Flag Flag::Text(std::string name, std::string valueName, std::string* target, std::string help) {
    // Copied before name is moved from, because the order in which the arguments below are
    // evaluated is not fixed.
    const std::string flag = name;
    return Flag(std::move(name), std::move(valueName), std::move(help),
                [flag, target](const std::string& value, std::string& error) {
                    if (value.empty()) {
                        error = flag + " needs a non-empty value";
                        return false;
                    }
                    *target = value;
                    return true;
                });
}

Flag Flag::OneOf(std::string name, const std::vector<std::string>& words, std::string* target, std::string help) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& w : words) pairs.emplace_back(w, w);
    return Choice(std::move(name), std::move(pairs), target, std::move(help));
}

Flag Flag::Custom(std::string name, std::string valueName, Reader read, std::string help) {
    return Flag(std::move(name), std::move(valueName), std::move(help), std::move(read));
}

// Callable only on a temporary, as in Flag::Int(...).Required(), and moves that flag out.
Flag Flag::Required() && {
    _required = true;
    return std::move(*this);
}

bool Flag::ParseInt(const std::string& flag, const std::string& text, int64_t min, int64_t max, int64_t& out,
                    std::string& error) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be digits with an optional minus: "12x" stops before the end and fails
    // here. A number too large for 64 bits is still read to its end, so it passes on to the range
    // message below.
    if (text.empty() || ec == std::errc::invalid_argument || ptr != end) {
        error = flag + " needs a whole number, got '" + Printable(text) + "'";
        return false;
    }
    if (ec == std::errc::result_out_of_range || value < min || value > max) {
        error = flag + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ", got '" +
                Printable(text) + "'";
        return false;
    }
    out = value;
    return true;
}

std::string Flag::JoinWords(const std::vector<std::string>& words, const char* separator) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
    return out;
}

// Gives the position of the word, which Choice uses to pick the paired value; index is untouched
// on failure.
bool Flag::ReadChoice(const std::string& flag, const std::vector<std::string>& words, const std::string& value,
                      size_t& index, std::string& error) {
    const auto it = std::find(words.begin(), words.end(), value);
    if (it == words.end()) {
        error = flag + " must be one of " + JoinWords(words, ", ") + ", got '" + Printable(value) + "'";
        return false;
    }
    index = static_cast<size_t>(it - words.begin());
    return true;
}

ArgParser& ArgParser::Group(std::string heading, std::vector<Flag> flags) {
    _groups.push_back({std::move(heading), std::move(flags)});
    return *this;
}

ArgParser& ArgParser::Rest(std::string valueName, std::vector<std::string>* target, std::string help) {
    _rest = {std::move(valueName), target, std::move(help)};
    return *this;
}

// Names must match exactly, and if two groups hold the same name the first one wins.
const Flag* ArgParser::Find(const std::string& name) const {
    for (const FlagGroup& g : _groups)
        for (const Flag& f : g.flags)
            if (f.Name() == name) return &f;
    return nullptr;
}

ParsedArgs ArgParser::Parse(const std::vector<std::string>& args) const {
    ParsedArgs r;
    auto fail = [&r](std::string error) {
        r.ok = false;
        r.error = std::move(error);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == kHelpFlag || word == "-h") {
            r.help = true;
            // Returns with ok still true and before the check for required flags, so asking for
            // help works without them.
            return r;
        }
        const Flag* flag = Find(word);
        // A word starting with "-" never counts as a rest word, so a mistyped flag is reported
        // instead of being taken for a file.
        if (!flag && _rest.target && !word.empty() && word[0] != '-') {
            _rest.target->push_back(word);
            continue;
        }
        if (!flag) return fail("unknown argument '" + Printable(word) + "'");
        std::string value;
        if (!flag->IsSwitch()) {
            if (i + 1 >= args.size()) return fail(word + " needs a value");
            // word still refers to the flag after i moves on, so the messages below and the given
            // set use the flag's name. A single dash is allowed in a value, which lets "-5"
            // through to a number flag.
            value = args[++i];
            // "--data-dir --frames 2": the value was forgotten; no value of ours starts so.
            if (value.rfind("--", 0) == 0)
                return fail(word + " needs a value, got the flag '" + Printable(value) + "'");
        }
        std::string error;
        if (!flag->Read(value, error)) return fail(error);
        r.given.insert(word);
    }
    // Checked only after all words are read, as flags may come in any order.
    for (const FlagGroup& g : _groups)
        for (const Flag& f : g.flags)
            if (f.IsRequired() && !r.Given(f.Name())) return fail(Spelled(f) + " is required");
    return r;
}

std::string ArgParser::Synopsis(const std::string& program, size_t width) const {
    // For a program called "game" this is 7 + 4 + 1 = 12 spaces, which puts wrapped lines under
    // the first flag. line includes "usage: " although out does not, so that the width counts what
    // the caller puts in front.
    const std::string indent(std::string("usage: ").size() + program.size() + 1, ' ');
    std::string out = program, line = "usage: " + program;
    for (const FlagGroup& g : _groups)
        for (const Flag& f : g.flags) {
            const std::string word = f.IsRequired() ? Spelled(f) : "[" + Spelled(f) + "]";
            // A line may be exactly width long. The second test keeps the first flag beside the
            // program name however long it is, since line is then one shorter than indent.
            if (line.size() + 1 + word.size() > width && line.size() > indent.size()) {
                out += "\n" + indent + word;
                line = indent + word;
            } else {
                out += " " + word;
                line += " " + word;
            }
        }
    if (_rest.target) {
        const std::string word = "[" + _rest.valueName + "...]";
        out += (line.size() + 1 + word.size() > width ? "\n" + indent : " ") + word;
    }
    return out;
}

std::string ArgParser::FlagHelp() const {
    // Help lines start in one column; a flag too long for it keeps its own line's start.
    constexpr size_t kWidest = 22;
    size_t column = std::string(kHelpFlag).size();
    // The 3 is for the "..." added to the name when it is printed.
    if (_rest.target) column = std::max(column, _rest.valueName.size() + 3);
    for (const FlagGroup& g : _groups)
        for (const Flag& f : g.flags)
            if (Spelled(f).size() <= kWidest) column = std::max(column, Spelled(f).size());
    column += 2;
    auto line = [column](const std::string& spelled, const std::string& help) {
        // With "--level FILE" (12) as the longest spelling the column is 14, so "--seed S" (8)
        // gets 6 spaces. A spelling that reaches the column gets 2.
        const std::string pad(spelled.size() < column ? column - spelled.size() : 2, ' ');
        return "  " + spelled + pad + help + "\n";
    };
    std::string out = _rest.target ? line(_rest.valueName + "...", _rest.help) : "";
    for (const FlagGroup& g : _groups) {
        if (!g.heading.empty()) out += g.heading + "\n";
        for (const Flag& f : g.flags) out += line(Spelled(f), f.Help() + (f.IsRequired() ? " (required)" : ""));
    }
    return out + line(kHelpFlag, kHelpLine);
}

std::string ArgParser::Complaint(const std::string& program, const std::string& error) const {
    return program + ": " + error + "\nusage: " + Synopsis(program) + "\n(" + program + " --help lists the flags)\n";
}

}  // namespace eng
