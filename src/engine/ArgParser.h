#pragma once
// Command-line flags declared as tables: each entry names its flag, the kind and range of
// its value, its help line and the field it fills. One parser reads them for every program,
// so the messages and the --help pages look alike. Plain C++.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Flag {
public:
    // Reads one value into the flag's field; false with the reason, naming the flag, in error.
    using Reader = std::function<bool(const std::string& value, std::string& error)>;

    // A switch without a value: present sets *target.
    static Flag Switch(std::string name, bool* target, std::string help);
    // A non-empty text (a file, a folder, a name).
    static Flag Text(std::string name, std::string valueName, std::string* target, std::string help);
    // A whole number in [min, max], into an integer field or an optional one.
    template <class T>
    static Flag Int(std::string name, std::string valueName, int64_t min, int64_t max, T* target, std::string help);
    // One of the given words, into the value paired with it; the value name lists the words.
    template <class T>
    static Flag Choice(std::string name, std::vector<std::pair<std::string, T>> words, T* target, std::string help);
    // One of the given words, stored as written.
    static Flag OneOf(std::string name, const std::vector<std::string>& words, std::string* target, std::string help);
    // A value of its own form, read by read.
    static Flag Custom(std::string name, std::string valueName, Reader read, std::string help);

    // The same flag, which the command line must give.
    Flag Required() &&;

    const std::string& Name() const { return _name; }
    const std::string& ValueName() const { return _valueName; }  // empty: a switch
    const std::string& Help() const { return _help; }
    bool IsRequired() const { return _required; }
    bool IsSwitch() const { return _valueName.empty(); }
    bool Read(const std::string& value, std::string& error) const { return _read(value, error); }

    // "flag needs a whole number, got 'x'" / "flag must be between min and max, got 'x'".
    static bool ParseInt(const std::string& flag, const std::string& text, int64_t min, int64_t max, int64_t& out,
                         std::string& error);

private:
    Flag(std::string name, std::string valueName, std::string help, Reader read)
        : _name(std::move(name)), _valueName(std::move(valueName)), _help(std::move(help)), _read(std::move(read)) {}
    static std::string JoinWords(const std::vector<std::string>& words, const char* separator);
    static bool ReadChoice(const std::string& flag, const std::vector<std::string>& words, const std::string& value,
                           size_t& index, std::string& error);

    template <class T>
    struct Stored {
        using type = T;
    };
    template <class T>
    struct Stored<std::optional<T>> {
        using type = T;
    };

    std::string _name;
    std::string _valueName;
    std::string _help;
    Reader _read;
    bool _required = false;
};

struct ParsedArgs {
    bool ok = true;     // false: error says what is wrong
    bool help = false;  // --help (or -h) was asked; nothing after it was read
    std::string error;
    std::set<std::string> given;  // the flags the command line held
    bool Given(const std::string& flag) const { return given.count(flag) != 0; }
};

class ArgParser {
public:
    // Adds a table of flags under a heading of the help page ("window flags:"; empty: none).
    ArgParser& Group(std::string heading, std::vector<Flag> flags);
    // Words that are no flag (and start with no "-"), in order, go to *target: "[PACK...]"
    // in the synopsis. Without it such a word is an unknown argument.
    ArgParser& Rest(std::string valueName, std::vector<std::string>* target, std::string help);

    // Reads the arguments in order into the flags' fields. A repeated flag keeps its last
    // value; a missing required flag, an unknown word or a bad value stops with an error.
    ParsedArgs Parse(const std::vector<std::string>& args) const;

    // "program --level FILE [--seed S] ...", written after "usage: " and broken before width
    // columns, the next lines indented under the first flag.
    std::string Synopsis(const std::string& program, size_t width = 100) const;
    // Each group's heading and its flags, one help line each, then --help.
    std::string FlagHelp() const;
    // What a program says to a bad command line: "program: error", its synopsis and where
    // the flags are listed.
    std::string Complaint(const std::string& program, const std::string& error) const;

private:
    const Flag* Find(const std::string& name) const;
    struct FlagGroup {
        std::string heading;
        std::vector<Flag> flags;
    };
    std::vector<FlagGroup> _groups;
    struct RestWords {
        std::string valueName;
        std::vector<std::string>* target = nullptr;
        std::string help;
    } _rest;
};

template <class T>
Flag Flag::Int(std::string name, std::string valueName, int64_t min, int64_t max, T* target, std::string help) {
    const std::string flag = name;
    return Flag(std::move(name), std::move(valueName), std::move(help),
                [flag, min, max, target](const std::string& value, std::string& error) {
                    int64_t n = 0;
                    if (!ParseInt(flag, value, min, max, n, error)) return false;
                    *target = static_cast<typename Stored<T>::type>(n);
                    return true;
                });
}

template <class T>
Flag Flag::Choice(std::string name, std::vector<std::pair<std::string, T>> words, T* target, std::string help) {
    std::vector<std::string> names;
    for (const auto& w : words) names.push_back(w.first);
    const std::string flag = name;
    return Flag(std::move(name), JoinWords(names, "|"), std::move(help),
                [flag, names, words, target](const std::string& value, std::string& error) {
                    size_t i = 0;
                    if (!ReadChoice(flag, names, value, i, error)) return false;
                    *target = words[i].second;
                    return true;
                });
}

}  // namespace eng
