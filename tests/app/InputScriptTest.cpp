/*
 * Pins the text format of input scripts from both sides. Parse turns lines of a step count and a
 * key word into instructions, or gives no script and an error with the line number. ToText writes
 * instructions back, and a Cursor hands them out one step at a time. StepKeys converts between a
 * key word and the held keys, and the tests check that the conversions undo each other.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace {

using tg::InputScript;
using tg::StepKeys;

TEST(InputScript, ParsesValidScripts) {
    struct Case {
        const char* text;
        std::vector<InputScript::Instruction> expected;
    };
    // The fields are horizontal (-1 left, 1 right), vertical (1 up, -1 down), then the keys A and
    // I.
    const StepKeys none{}, right{1, 0, false, false}, leftAction{-1, 0, true, false}, upItem{0, 1, false, true},
        downBoth{0, -1, true, true}, action{0, 0, true, false};
    // Expected instructions are merged ones: 2 LA and 4 AL hold the same keys and become a single
    // 6. The byte order mark stands in a literal of its own because a hex escape takes in every
    // hex digit after it, so a following 3 would become part of it.
    const Case cases[] = {
        {"", {}},
        {"# only a comment\n\n   \n", {}},
        {"10 -\n", {{10, none}}},
        {"3 R", {{3, right}}},                                   // no final line ending
        {"2 LA\r\n4 AL\r\n", {{6, leftAction}}},                 // same keys merge, any order
        {"1 UI\r5 DAI\n", {{1, upItem}, {5, downBoth}}},         // CR line endings
        {"  7\tA   # hold the action button\n", {{7, action}}},  // tabs, comment after
        {"0 R\n2 -", {{2, none}}},                               // a zero count adds nothing
        {"\xEF\xBB\xBF"
         "3 R\n\n\n",
         {{3, right}}},  // a byte order mark, blank lines after
        {"\xEF\xBB\xBF", {}},
    };
    for (const Case& c : cases) {
        const InputScript::ParseResult r = InputScript::Parse(c.text);
        ASSERT_TRUE(r.script) << c.text << ": " << r.error;
        EXPECT_EQ(r.script->Instructions(), c.expected) << c.text;
    }
}

TEST(InputScript, RejectsBadLinesWithTheirNumber) {
    struct Case {
        // A std::string and not a char pointer, because one case contains a zero byte and passes
        // its length of 9; a pointer would end the text there.
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"10\n", "line 1: expected '<steps> <keys>'"},
        {"# header\n\n5 R L\n", "line 3: unexpected 'L'"},
        {"R 5\n", "line 1: step count 'R' is not a whole number"},
        {"-3 R\n", "line 1: step count '-3' is not a whole number"},
        {"1.5 R\n", "line 1: step count '1.5' is not a whole number"},
        {"99999999999999999999 R\n", "line 1: step count '99999999999999999999' is too large"},
        {"2000000000 R\n", "line 1: step count '2000000000' is too large"},
        {"1 -\n2 LR\n", "line 2: more than one direction in 'LR'"},
        {"1 UD\n", "more than one direction"},
        {"1 AA\n", "line 1: key A given twice in 'AA'"},
        {"1 RII\n", "key I given twice"},
        {"1 r\n", "line 1: unknown key 'r' in 'r'"},
        {"1 -A\n", "unknown key '-' in '-A'"},
        {"1 X\n", "unknown key 'X'"},
        {"3 R\n\xEF\xBB\xBF"
         "3 R\n",
         "line 2: step count '\\xef\\xbb\\xbf3' is not a whole number"},  // only first
        // Bytes a terminal would act on are quoted, not echoed.
        {"1 L\x1b[2J\n", "line 1: unknown key '\\x1b' in 'L\\x1b[2J'"},
        {std::string("1 -\n4 R\0\n", 9), "line 2: unknown key '\\x00' in 'R\\x00'"},
        {"\x07\n", "line 1: expected '<steps> <keys>', got '\\x07'"},
        {"1 R \\x1b\n", "line 1: unexpected '\\\\x1b' after the keys"},
        // One cap on a run's steps, per line and for the whole script.
        {"600000000 R\n400000000 -\n1 L\n", "line 3: the script runs more than 1000000000 steps in all"},
    };
    for (const Case& c : cases) {
        const InputScript::ParseResult r = InputScript::Parse(c.text);
        EXPECT_FALSE(r.script) << c.text;
        // Searches for the expected text inside the message, so a case may give just the part that
        // matters and leave out the line number.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " gave: " << r.error;
    }
}

TEST(InputScript, WordsRoundTrip) {
    for (const char* word : {"-", "L", "R", "U", "D", "A", "I", "AI", "LA", "RI", "UAI", "DA"}) {
        std::string error;
        const auto keys = StepKeys::FromWord(word, &error);
        ASSERT_TRUE(keys) << word << ": " << error;
        EXPECT_EQ(keys->Word(), word);
    }
    // Keys are read in any order but written as direction, A, I, so equal holds have one spelling.
    EXPECT_EQ(StepKeys::FromWord("IAR", nullptr)->Word(), "RAI");  // canonical order
}

TEST(InputScript, AHoldLongerThanALineIsWrittenOnSeveral) {
    // Only a recording can hold that much: a script read is capped at one line's worth.
    InputScript recorded;
    recorded.Append(InputScript::MAX_STEPS, *StepKeys::FromWord("R", nullptr));
    recorded.Append(InputScript::MAX_STEPS, *StepKeys::FromWord("R", nullptr));
    recorded.Append(7, *StepKeys::FromWord("R", nullptr));
    recorded.Append(2, {});
    EXPECT_EQ(recorded.Instructions().size(), 2u);  // the three holds of R merge
    // The merged hold of 2000000007 steps is split at MAX_STEPS into two full lines and a rest of
    // 7, because a longer count on one line would be refused when read.
    EXPECT_EQ(recorded.ToText(), "1000000000 R\n1000000000 R\n7 R\n2 -\n");

    // The counts 999999990, 7 and 3 add up to exactly MAX_STEPS, the largest script that Parse
    // accepts.
    const InputScript::ParseResult full = InputScript::Parse("999999990 R\n7 R\n3 -\n");
    ASSERT_TRUE(full.script) << full.error;
    EXPECT_EQ(full.script->TotalSteps(), InputScript::MAX_STEPS);
    const InputScript::ParseResult again = InputScript::Parse(full.script->ToText());
    ASSERT_TRUE(again.script) << again.error;
    EXPECT_EQ(again.script->Instructions(), full.script->Instructions());
}

TEST(InputScript, CursorWalksStepsThenHoldsNothing) {
    const auto r = InputScript::Parse("2 R\n1 -\n1 UA\n");
    ASSERT_TRUE(r.script);
    EXPECT_EQ(r.script->TotalSteps(), 4);
    InputScript::Cursor cursor(*r.script);
    std::string words;
    for (int i = 0; i < 6; ++i) words += cursor.Next().Word() + " ";
    // The script has 4 steps and the cursor is asked 6 times. Past the end it keeps returning
    // empty keys, so a run may go on longer than its script.
    EXPECT_EQ(words, "R R - UA - - ");
}

}  // namespace
