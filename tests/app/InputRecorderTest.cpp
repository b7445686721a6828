#include <gtest/gtest.h>

#include "app/InputRecorder.h"
#include "engine/Input.h"

namespace {

using tg::InputRecorder;
using tg::InputScript;
using tg::StepKeys;

TEST(InputRecorder, ReadsKeysAsTheHeroDoes) {
    struct Case {
        float h, v;
        bool space, x;
        float sensitivity;
        const char* word;
    };
    const Case cases[] = {
        {0, 0, false, false, 0.8f, "-"},        {1, 0, false, false, 0.8f, "R"},
        {-0.5f, 0, true, false, 0.8f, "LA"},    {0.5f, 0, false, false, 0.5f, "-"},  // exactly the threshold: ignored
        {0, -0.5f, false, false, 0.5f, "-"},    {0.21f, 0, false, false, 0.8f, "R"},
        {0.7f, 0.7f, false, false, 0.8f, "U"},  // a tie goes to vertical
        {0.8f, -0.7f, false, true, 0.8f, "RI"}, {-0.3f, -0.9f, true, true, 0.8f, "DAI"},
        {0.05f, 0, false, false, 1.f, "R"},  // sensitivity 1: any non-zero value counts
    };
    for (const Case& c : cases) {
        eng::Input::Reset();
        eng::Input::SetVirtualAxis("Horizontal", c.h);
        eng::Input::SetVirtualAxis("Vertical", c.v);
        eng::Input::SetKey(eng::Key::Space, c.space);
        eng::Input::SetKey(eng::Key::X, c.x);
        EXPECT_EQ(InputRecorder::FromInput(c.sensitivity).Word(), c.word) << c.h << "," << c.v;
    }
    eng::Input::Reset();
}

TEST(InputRecorder, RoundTripsThroughTheScriptFormat) {
    const std::vector<const char*> steps = {"-", "-", "-", "R", "R", "RA", "-", "U", "U", "U", "DAI", "-"};
    InputRecorder rec;
    rec.Record(StepKeys::FromWord("L", nullptr).value());
    rec.Restart();  // a new level run forgets the old steps
    for (const char* w : steps) rec.Record(StepKeys::FromWord(w, nullptr).value());
    rec.SetHeader({"recorded for a test", "replay: tumblegrot sim --level x.txt"});

    const std::string text = rec.ToText();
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
