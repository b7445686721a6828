/*
 * Records single steps, writes them out as script text and parses that text again, so that the
 * recorder's writer and the script's reader are held to the same format.
 */
#include <gtest/gtest.h>

#include "app/InputRecorder.h"

namespace {

using tg::InputRecorder;
using tg::InputScript;
using tg::StepKeys;

TEST(InputRecorder, RoundTripsThroughTheScriptFormat) {
    const std::vector<const char*> steps = {"-", "-", "-", "R", "R", "RA", "-", "U", "U", "U", "DAI", "-"};
    InputRecorder rec;
    rec.Record(StepKeys::FromWord("L", nullptr).value());
    rec.Restart();  // a new level run forgets the old steps
    for (const char* w : steps) rec.Record(StepKeys::FromWord(w, nullptr).value());
    rec.SetHeader({"recorded for a test", "replay: tumblegrot sim --level x.txt"});

    const std::string text = rec.ToText();
    // Equal neighbours merge: 12 steps become 7 lines, whose counts 3, 2, 1, 1, 3, 1 and 1 add up
    // to 12 again. The parser skips the header as comments.
    EXPECT_EQ(text,
              "# recorded for a test\n# replay: tumblegrot sim --level x.txt\n"
              "3 -\n2 R\n1 RA\n1 -\n3 U\n1 DAI\n1 -\n");
    const InputScript::ParseResult parsed = InputScript::Parse(text);
    ASSERT_TRUE(parsed.script) << parsed.error;
    EXPECT_EQ(parsed.script->TotalSteps(), static_cast<int64_t>(steps.size()));
    InputScript::Cursor cursor(*parsed.script);
    for (const char* w : steps) EXPECT_EQ(cursor.Next().Word(), w);
}

}  // namespace
