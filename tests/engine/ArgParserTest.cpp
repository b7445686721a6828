// Flag tables: values land in their fields, bad command lines are refused with the flag's
// name, and the help page and synopsis come from the same table.
#include <gtest/gtest.h>

#include "engine/ArgParser.h"

namespace {

using eng::ArgParser;
using eng::Flag;

enum class Shape { Round, Square };

// The targets the flags write to. The initial values are what a flag that was not given leaves
// behind. The seed is optional, so that "not given" can be told from a seed of 0.
struct Fields {
    bool loud = false;
    std::string file;
    int count = 5;
    std::optional<uint32_t> seed;
    int64_t big = 0;
    Shape shape = Shape::Round;
    std::string mode = "ok";
    int w = 0, h = 0;
};

// The flags hold pointers into f, and the pair reader refers to it too, so f must live as long as
// the returned parser is used.
ArgParser ParserFor(Fields& f) {
    auto pair = [&f](const std::string& v, std::string& error) {
        // Splits at the first comma: "3,4" gives w = 3 and h = 4. Without a comma it fills in the
        // error and returns false before touching either field, and Parse passes that message on
        // unchanged.
        const size_t x = v.find(',');
        if (x == std::string::npos) {
            error = "--pair expects A,B, got " + v;
            return false;
        }
        f.w = std::stoi(v.substr(0, x));
        f.h = std::stoi(v.substr(x + 1));
        return true;
    };
    ArgParser p;
    // The order of groups and flags here is the order in the help page and the synopsis. Only
    // --file is required, so the tests for other errors have to give it a value.
    p.Group("first:", {
                          Flag::Switch("--loud", &f.loud, "speak up"),
                          Flag::Text("--file", "FILE", &f.file, "the file to read").Required(),
                          Flag::Int("--count", "N", 1, 10, &f.count, "how many"),
                      });
    // Flag::Int writes to an int, a 64-bit integer or an optional unsigned one. The limits are
    // wide enough for values that would not fit an int, such as 4294967295 for the seed.
    p.Group("second:",
            {
                Flag::Int("--seed", "S", 0, UINT32_MAX, &f.seed, "the seed"),
                Flag::Int("--big", "B", -1'000'000'000'000, 1'000'000'000'000, &f.big, "a wide number"),
                Flag::Choice("--shape", {{"round", Shape::Round}, {"square", Shape::Square}}, &f.shape, "the shape"),
                Flag::OneOf("--mode", {"ok", "fail", "off"}, &f.mode, "the mode"),
                Flag::Custom("--pair", "A,B", pair, "two numbers"),
            });
    return p;
}

TEST(ArgParser, ValuesLandInTheirFieldsInOnePassOverAllGroups) {
    Fields f;
    // Flags of both groups are mixed on purpose: one pass must find them whatever group they are
    // in. The parser is gone after this statement, but the values live in f and the outcome in r.
    const eng::ParsedArgs r =
        ParserFor(f).Parse({"--seed", "4294967295", "--file", "a.txt", "--loud", "--count", "3", "--big",
                            "-1000000000000", "--shape", "square", "--mode", "off", "--pair", "3,4", "--count", "10"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.help);
    EXPECT_TRUE(f.loud);
    EXPECT_EQ(f.file, "a.txt");
    EXPECT_EQ(f.count, 10);  // given twice: the last one holds
    EXPECT_EQ(f.seed, 4294967295u);
    EXPECT_EQ(f.big, -1'000'000'000'000);
    EXPECT_EQ(f.shape, Shape::Square);
    EXPECT_EQ(f.mode, "off");
    EXPECT_EQ(f.w, 3);
    EXPECT_EQ(f.h, 4);
    EXPECT_TRUE(r.Given("--count"));
    EXPECT_TRUE(r.Given("--loud"));

    // A value with one leading dash is a value (a negative number).
    Fields neg;
    ASSERT_TRUE(ParserFor(neg).Parse({"--file", "-", "--big", "-5"}).ok);
    EXPECT_EQ(neg.file, "-");
    EXPECT_EQ(neg.big, -5);

    // Only the required flag: everything else keeps its default.
    Fields d;
    ASSERT_TRUE(ParserFor(d).Parse({"--file", "b"}).ok);
    EXPECT_FALSE(d.loud);
    EXPECT_EQ(d.count, 5);
    // An optional that was not written converts to false, so this means "no seed given", not "seed
    // 0".
    EXPECT_FALSE(d.seed);
    EXPECT_EQ(d.mode, "ok");
}

TEST(ArgParser, BadCommandLinesAreRefusedNamingTheFlag) {
    // The message is compared as a whole, so wording, quotes and the printed limits are part of
    // what is checked.
    struct Case {
        std::vector<std::string> args;
        const char* error;  // the whole message
    };
    // Some rows mark fine distinctions. A number with twenty digits is too big for 64 bits, yet it
    // is reported as out of range and not as "no whole number". Choices respect case, so "Round"
    // is not "round". An empty text, an empty number and a missing value each have their own
    // message. A backslash is doubled when quoted, so that it cannot be taken for the start of a
    // spelt-out byte.
    const Case cases[] = {
        {{}, "--file FILE is required"},
        {{"--loud"}, "--file FILE is required"},
        {{"--file"}, "--file needs a value"},
        {{"--file", ""}, "--file needs a non-empty value"},
        {{"--file", "a", "--count", "ten"}, "--count needs a whole number, got 'ten'"},
        {{"--file", "a", "--count", "3.5"}, "--count needs a whole number, got '3.5'"},
        {{"--file", "a", "--count", ""}, "--count needs a whole number, got ''"},
        {{"--file", "a", "--count", "0"}, "--count must be between 1 and 10, got '0'"},
        {{"--file", "a", "--count", "11"}, "--count must be between 1 and 10, got '11'"},
        {{"--file", "a", "--seed", "-1"}, "--seed must be between 0 and 4294967295, got '-1'"},
        {{"--file", "a", "--big", "99999999999999999999"},
         "--big must be between -1000000000000 and 1000000000000, got '99999999999999999999'"},
        {{"--file", "a", "--shape", "Round"}, "--shape must be one of round, square, got 'Round'"},
        {{"--file", "a", "--mode", "slow"}, "--mode must be one of ok, fail, off, got 'slow'"},
        {{"--file", "a", "--pair", "3x4"}, "--pair expects A,B, got 3x4"},
        {{"--file", "a", "--fast"}, "unknown argument '--fast'"},
        {{"--file", "a", "extra"}, "unknown argument 'extra'"},
        {{"--file", "a", "--count"}, "--count needs a value"},
        // A value forgotten before the next flag: the flag is not taken as the value.
        {{"--file", "--loud"}, "--file needs a value, got the flag '--loud'"},
        {{"--count", "--file", "a"}, "--count needs a value, got the flag '--file'"},
        // What the command line held is quoted with its control bytes spelt out.
        {{"--file", "a", "--mode", "\x1b[2Joff"}, "--mode must be one of ok, fail, off, got '\\x1b[2Joff'"},
        {{"--file", "a", "--count", "3\n"}, "--count needs a whole number, got '3\\x0a'"},
        {{"--file", "a", "\x9b\\"}, "unknown argument '\\x9b\\\\'"},
    };
    for (const Case& c : cases) {
        // Fresh fields for each case, so a value stored before an error does not reach the next
        // one.
        Fields f;
        const eng::ParsedArgs r = ParserFor(f).Parse(c.args);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(ArgParser, HelpStopsTheReadingAndListsEveryFlag) {
    // In the second list a valid flag comes before -h and an unknown one after it. Reading stops
    // at -h, so --bogus is not looked at, and the missing --file does not count as an error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--count", "3", "-h", "--bogus"}}) {
        Fields f;
        const eng::ParsedArgs r = ParserFor(f).Parse(args);
        EXPECT_TRUE(r.ok) << r.error;  // no complaint about the missing --file or what follows
        EXPECT_TRUE(r.help);
    }

    Fields f;
    const ArgParser p = ParserFor(f);
    const std::string help = p.FlagHelp();
    // The texts line up behind the widest flag, "--shape round|square", with 20 characters. Two
    // blanks before it and two after it put each description in column 24, counted from zero. The
    // --help line is added by the parser, not by the table.
    EXPECT_EQ(help,
              "first:\n"
              "  --loud                speak up\n"
              "  --file FILE           the file to read (required)\n"
              "  --count N             how many\n"
              "second:\n"
              "  --seed S              the seed\n"
              "  --big B               a wide number\n"
              "  --shape round|square  the shape\n"
              "  --mode ok|fail|off    the mode\n"
              "  --pair A,B            two numbers\n"
              "  --help                print this help and exit\n");

    // Required flags bare, the others in brackets; lines (after "usage: ") break before 60
    // columns, under the first flag.
    EXPECT_EQ(p.Synopsis("prog", 60),
              "prog [--loud] --file FILE [--count N] [--seed S]\n"
              "            [--big B] [--shape round|square]\n"
              "            [--mode ok|fail|off] [--pair A,B]");
    // rfind with start position 0 can match only at the very beginning, so this checks a prefix.
    // "usage: " and "prog " together are twelve characters, which is the indent of the continued
    // lines in the synopsis above.
    EXPECT_EQ(
        p.Complaint("prog", "--count needs a value").rfind("prog: --count needs a value\nusage: prog [--loud]", 0), 0u);
}

TEST(ArgParser, WordsThatAreNoFlagGoToTheRestInOrder) {
    std::vector<std::string> packs;
    std::string assets;
    ArgParser p;
    // A group without a title prints no heading, as the help text at the end of this test shows.
    p.Group("", {Flag::Text("--assets", "DIR", &assets, "the data")});
    p.Rest("PACK", &packs, "the packs to check (default: every pack)");
    // The "a" after --assets is used up as that flag's value and does not reach the rest. The
    // repeated "first" is kept: the rest is a list, not a set.
    const eng::ParsedArgs r = p.Parse({"first", "--assets", "a", "second", "first"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(packs, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(assets, "a");
    EXPECT_EQ(p.Parse({"-x"}).error, "unknown argument '-x'");  // a dash is never a pack
    // Without a width argument, this short synopsis stays on one line. Words for the rest come
    // last here but first in the help page.
    EXPECT_EQ(p.Synopsis("prog"), "prog [--assets DIR] [PACK...]");
    EXPECT_EQ(p.FlagHelp(),
              "  PACK...       the packs to check (default: every pack)\n"
              "  --assets DIR  the data\n"
              "  --help        print this help and exit\n");
}

}  // namespace
