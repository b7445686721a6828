// The counters of heroes, exits and diamonds: their ranges, their look and what they say
// when the level cannot be played.
#include <gtest/gtest.h>

#include "editor/EditorCounter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/HeadlessEngineTest.h"

namespace tg {
namespace {

class EditorCounterTest : public HeadlessEngineTest {
protected:
    // Wires by hand the image and text that the counter writes to, and puts all three on one
    // object. A bound of -1 means there is none on that side.
    EditorCounter* Make(int32_t min, int32_t max, const char* noun = "hero", const char* plural = "heroes") {
        eng::GameObject* o = scene().CreateObject("counter");
        auto* c = o->AddComponent<EditorCounter>();
        c->_BgImage = o->AddComponent<eng::ui::Image>();
        c->_Text = o->AddComponent<eng::ui::Text>();
        c->_MinValue = min;
        c->_MaxValue = max;
        c->_Noun = noun;
        c->_NounPlural = plural;
        return c;
    }
};

// Both bounds are inclusive. -1 is a marker and not a number to compare with: -2 passes with a
// minimum of -1, while -1 fails against a minimum of 0.
TEST_F(EditorCounterTest, ValidOnlyWithinItsRange) {
    struct Case {
        int32_t min, max, value;
        bool valid;
    } cases[] = {
        {-1, -1, 0, true},   {-1, -1, 1000, true},  {-1, -1, -3, true},  // no bounds at all
        {1, 1, 0, false},    {1, 1, 1, true},       {1, 1, 2, false},    // exactly one
        {-1, 3, -2, true},   {0, -1, -1, false},    {0, -1, 0, true},    // below zero counts only against a minimum
        {1, 999, 999, true}, {1, 999, 1000, false},
    };
    for (const Case& c : cases) {
        // A new counter for each case, so no value or colour carries over from the one before.
        EditorCounter* counter = Make(c.min, c.max);
        counter->SetAndRefreshValidity(c.value);
        EXPECT_EQ(counter->IsValid(), c.valid) << c.min << ".." << c.max << " at " << c.value;
        EXPECT_EQ(counter->Value(), c.value);
        EXPECT_EQ(counter->_Text->text, std::to_string(c.value));
        // The background must show the same verdict as IsValid(), in the counter's own two
        // colours.
        EXPECT_EQ(counter->_BgImage->color, c.valid ? counter->_ValidColor : counter->_InvalidColor);
    }
}

// Equal bounds give "needs", a missed minimum gives "needs at least", and a passed maximum gives
// "takes at most". The noun follows the number required, not the number present: "needs 1 hero,
// has 2", but "needs 2 heroes, has 1". A valid value gives an empty text.
TEST_F(EditorCounterTest, SaysWhatTheLevelNeeds) {
    struct Case {
        int32_t min, max, value;
        const char* noun;
        const char* plural;
        std::string problem;
    } cases[] = {
        {1, 1, 2, "hero", "heroes", "needs 1 hero, has 2"},
        {1, 1, 0, "hero", "heroes", "needs 1 hero, has 0"},
        {2, 2, 1, "hero", "heroes", "needs 2 heroes, has 1"},
        {1, -1, 0, "exit", "exits", "needs at least 1 exit, has 0"},
        {1, 999, 0, "diamond", "diamonds", "needs at least 1 diamond, has 0"},
        {1, 999, 1000, "diamond", "diamonds", "takes at most 999 diamonds, has 1000"},
        {-1, 1, 3, "exit", "exits", "takes at most 1 exit, has 3"},
        {1, 1, 1, "hero", "heroes", ""},
    };
    for (const Case& c : cases) {
        EditorCounter* counter = Make(c.min, c.max, c.noun, c.plural);
        counter->SetAndRefreshValidity(c.value);
        EXPECT_EQ(counter->Problem(), c.problem);
    }
}

}  // namespace
}  // namespace tg
