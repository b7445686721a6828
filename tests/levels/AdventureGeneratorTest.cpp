// The pattern generator and its toolkit: draws, orientation, reachability, repairs, the
// caller's random state, sizes and the time budget.
#include <gtest/gtest.h>

#include <algorithm>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/GenPatternsCaves.h"
#include "levels/LevelsPack.h"

namespace tg {
namespace {

std::shared_ptr<LevelPattern> Pattern(std::vector<std::u16string> lines, bool mirror = true, bool rotate = true) {
    auto p = std::make_shared<LevelPattern>();
    p->Lines = std::move(lines);
    p->CanMirrorHorizontal = mirror;
    p->CanMirrorVertical = mirror;
    p->CanRotate90 = rotate;
    return p;
}

// The first line sets the width, so the list must not be empty and no line may be shorter. Row 0
// is the first line given.
LevelArray ArrayOf(const std::vector<std::u16string>& lines) {
    LevelArray a(static_cast<int32_t>(lines[0].size()), static_cast<int32_t>(lines.size()), 0);
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x) a(x, y) = lines[static_cast<size_t>(y)][static_cast<size_t>(x)];
    return a;
}

std::vector<std::string> Lines(const LevelArray& a) { return AdventureGenerator::LevelArrayToLevelLines(a); }

size_t Count(const std::vector<std::string>& lines, char c) {
    size_t n = 0;
    for (const auto& l : lines) n += static_cast<size_t>(std::count(l.begin(), l.end(), c));
    return n;
}

class AdventureGen : public testing::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        pack.IsAdventureMode = true;
        pack.Name = "Adv";
        pack.TimerPerLevel = 1000;  // no time bonuses unless a test asks
        gen.EntitiesThatMustBeReachable = {u'@', u'*'};
    }
    LevelsPack pack;
    GenPatternsCaves gen;
};

TEST_F(AdventureGen, WeightedDrawSkipsWeightZero) {
    std::vector<LevelPatternChoice> single = {{1, Pattern({u"---"})}};
    EXPECT_EQ(GenPatternsCaves::ChooseByWeight(single, 1), 0u);
    std::vector<LevelPatternChoice> three = {{1, Pattern({u"---"})}, {0, Pattern({u"..."})}, {3, Pattern({u"###"})}};
    // The weights 1, 0 and 3 add up to 1, 1 and 4. The entry taken is the first whose running sum
    // reaches k, so 1 gives index 0, 2 to 4 give index 2, and index 1 is passed over.
    const size_t expected[] = {0, 2, 2, 2};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(GenPatternsCaves::ChooseByWeight(three, k), expected[k - 1]) << k;
}

TEST_F(AdventureGen, ApplyAtDrawsOnlyTheAllowedOrientations) {
    struct Case {
        bool mirrorH, mirrorV, rotate;
        std::vector<std::u16string> lines;
        int draws;
    } cases[] = {
        {false, false, false, {u"#*", u"O-"}, 0}, {true, false, false, {u"#*", u"O-"}, 1},
        {true, true, false, {u"#*", u"O-"}, 2},   {true, true, true, {u"#*", u"O-"}, 3},
        {false, false, true, {u"#*", u"O-"}, 1},  {true, true, true, {u"#*-", u"O--"}, 2},  // not square
    };
    for (const auto& c : cases) {
        auto p = Pattern(c.lines);
        p->CanMirrorHorizontal = c.mirrorH;
        p->CanMirrorVertical = c.mirrorV;
        p->CanRotate90 = c.rotate;
        // The shared generator and the reference start from the same seed, so the reference shows
        // beforehand the values that ApplyAt will draw.
        eng::Random::Shared().InitState(7);
        eng::Random reference(7);
        const float d0 = reference.Value(), d1 = reference.Value(), d2 = reference.Value();
        LevelArray a(3, 2, 0);
        p->ApplyAt(a, 0, 0);

        // Replaying the expected number of draws and comparing states pins down how many were
        // made, even where a draw changes nothing in the result.
        eng::Random after(7);
        for (int i = 0; i < c.draws; ++i) after.Value();
        EXPECT_EQ(eng::Random::Shared().GetState(), after.GetState()) << c.draws;

        // The draws that were made decide the orientation in their fixed order.
        const float draws[] = {d0, d1, d2};
        // The index moves on only for an orientation that is allowed, because && stops at a false
        // flag. With rotation alone allowed, the first value d0 decides the rotation, not d2.
        int next = 0;
        const bool mx = c.mirrorH && draws[next++] <= 0.5f;
        const bool my = c.mirrorV && draws[next++] <= 0.5f;
        // The size test comes before the draw: a 3x2 pattern uses no value for rotation, which is
        // why the last case counts 2 draws and not 3.
        const bool rot = c.rotate && p->Width() == p->Height() && draws[next++] <= 0.5f;
        LevelArray b(3, 2, 0);
        p->ApplyRect(b, 0, 0, 0, 0, p->Width(), p->Height(), mx, my, rot);
        EXPECT_EQ(Lines(a), Lines(b));
    }
}

TEST_F(AdventureGen, ApplyRectMirrorsAndRotates) {
    auto p = Pattern({u"ab", u"cd"});
    struct Case {
        bool mx, my, rot;
        std::vector<std::string> out;
    } cases[] = {
        {false, false, false, {"ab", "cd"}}, {true, false, false, {"ba", "dc"}}, {false, true, false, {"cd", "ab"}},
        {true, true, false, {"dc", "ba"}},   {false, false, true, {"ac", "bd"}},
    };
    // The rotated case swaps x and y: b goes from (1, 0) to (0, 1), so the rows ab and cd come out
    // as ac and bd.
    for (const auto& c : cases) {
        LevelArray a(2, 2, 0);
        p->ApplyRect(a, 0, 0, 0, 0, 2, 2, c.mx, c.my, c.rot);
        EXPECT_EQ(Lines(a), c.out) << c.mx << c.my << c.rot;
    }
}

TEST_F(AdventureGen, ProbabilisticPatternsDrawOnlyForNonEarth) {
    auto p = Pattern({u"---", u"-*-"});
    p->ProbabilisticPattern = true;
    p->ProbOfNonEarth = 0.5f;
    auto earthOnly = Pattern({u"---", u"---"});
    earthOnly->ProbabilisticPattern = true;

    eng::Random::Shared().InitState(3);
    LevelArray a(3, 2, 0);
    earthOnly->ApplyRect(a, 0, 0, 0, 0, 3, 2, false, false, false);
    EXPECT_EQ(eng::Random::Shared().GetState(), eng::Random(3).GetState());

    // The pattern holds a single cell that is not earth, so one draw is expected, and the diamond
    // stays when the value is below 0.5.
    eng::Random reference(3);
    const bool keeps = reference.Value() < 0.5f;
    p->ApplyRect(a, 0, 0, 0, 0, 3, 2, false, false, false);
    EXPECT_EQ(eng::Random::Shared().GetState(), reference.GetState());
    EXPECT_EQ(a(1, 1), keeps ? u'*' : u'-');

    p->ProbOfNonEarth = 0.f;  // a draw is always >= 0: everything becomes earth
    p->ApplyRect(a, 0, 0, 0, 0, 3, 2, false, false, false);
    EXPECT_EQ(a(1, 1), u'-');
}

TEST_F(AdventureGen, ToolkitPlaceSetRectAndReplace) {
    LevelArray a = ArrayOf({u"#####", u"#*O.#", u"#.&.#", u"#O*.#", u"#####"});
    gen.Place(a, 2, 2, u'@', 1);  // the exit is replaced by the hero itself, its ring becomes earth
    EXPECT_EQ(Lines(a), (std::vector<std::string>{"#####", "#---#", "#-@-#", "#---#", "#####"}));

    LevelArray b(4, 4, 0);
    AdventureGenerator::SetRect(b, 0, 0, 4, 4, u'#');
    EXPECT_TRUE(AdventureGenerator::IsEmpty(b, 1, 1));
    gen.Clear(b, 0, 0);
    EXPECT_TRUE(AdventureGenerator::IsEmpty(b, 0, 0));
    // Only empty cells are filled: the four inside, which SetRect left alone, and the corner just
    // cleared turn to earth, while the other eleven wall cells stay.
    AdventureGenerator::ReplaceEmptySpaces(b, 0, 0, 4, 4, u'-');
    EXPECT_EQ(Lines(b), (std::vector<std::string>{"-###", "#--#", "#--#", "####"}));

    LevelArray c = ArrayOf({u"---", u"---", u"---"});
    gen.Place(c, 0, 0, u'&', 1);  // column 0 and line 0 are never cleared
    EXPECT_EQ(Lines(c), (std::vector<std::string>{"&--", "---", "---"}));
}

TEST_F(AdventureGen, ReachabilityMergesUnderTheSmallestLabelAndRespectsBoulders) {
    // Two areas joined through earth, one behind walls, and boulders reached from above
    // or without room around them.
    LevelArray a = ArrayOf({
        u"#######",
        u"#*-#*.#",
        u"#--####",
        u"#-@#O-#",
        u"#######",
    });
    // Labels spread from the listed entities through cells that can be crossed. The diamond at (1,
    // 1) and the hero at (2, 3) are joined by the earth in columns 1 and 2, so both end with label
    // 1.
    AreaLabels l = gen.MapReachableEntitiesAreas(a, {u'@', u'*'});
    EXPECT_EQ(l(1, 1), 1);
    EXPECT_EQ(l(2, 3), 1);  // the hero joins the first diamond's area
    EXPECT_EQ(l(4, 1), l(5, 1));
    EXPECT_NE(l(4, 1), 1);
    EXPECT_EQ(l(0, 0), 0);  // walls keep 0
    EXPECT_EQ(l(4, 3), 0);  // boulder boxed in: left wall, below wall, right earth
    EXPECT_EQ(l(5, 3), 0);

    LevelArray pushable = ArrayOf({
        u"######",
        u"#@-O-#",
        u"#----#",
        u"######",
    });
    AreaLabels p = gen.MapReachableEntitiesAreas(pushable, {u'@'});
    // Earth to the left, right and below leaves the boulder room to move, and the hero's area
    // touches its side, so it takes the hero's label.
    EXPECT_EQ(p(3, 1), 1);

    LevelArray fromAbove = ArrayOf({
        u"#####",
        u"#-@-#",
        u"#-O-#",
        u"#####",
    });
    // The boulder's side neighbours carry the label, so it is reached from the side.
    AreaLabels f = gen.MapReachableEntitiesAreas(fromAbove, {u'@'});
    EXPECT_EQ(f(2, 2), 1);
    LevelArray shaft = ArrayOf({
        u"#####",
        u"##@##",
        u"##O##",
        u"##.##",
        u"#####",
    });
    AreaLabels s = gen.MapReachableEntitiesAreas(shaft, {u'@'});
    EXPECT_EQ(s(2, 2), 0);  // only reachable from above
    EXPECT_EQ(s(2, 3), 0);
}

TEST_F(AdventureGen, UnreachableEntitiesAreRepaired) {
    // By weight, three in four draws give open earth and one in four a diamond closed in by walls,
    // so cut-off diamonds are common enough to call for repairs.
    gen.Patterns = {{3, Pattern({u"---", u"---", u"---"})}, {1, Pattern({u"###", u"#*#", u"###"})}};
    eng::LogCapture log;
    int extras = 0;
    for (int32_t seed = 1; seed <= 20; ++seed) {
        auto lines = gen.GenerateAdventureLevel(pack, seed, LevelSize::TINY);
        // A refused seed is passed over; the check on extras after the loop keeps the test from
        // passing without any level made.
        if (!lines) continue;
        extras += static_cast<int>(Count(*lines, '+'));
        // A tiny level is 5 patterns of 3 cells plus a border of 1 on both sides: 5 x 3 + 2 = 17.
        LevelArray a(17, 17, 0);
        for (int32_t y = 0; y < 17; ++y)
            for (int32_t x = 0; x < 17; ++x) a(x, y) = static_cast<char16_t>((*lines)[y][x]);
        // Every diamond left is in the hero's area.
        AreaLabels l = gen.MapReachableEntitiesAreas(a, gen.EntitiesThatMustBeReachable);
        // Starting at -1 rather than 0 keeps a level with no hero from matching diamonds that have
        // no label.
        int32_t heroLabel = -1;
        for (int32_t y = 0; y < 17; ++y)
            for (int32_t x = 0; x < 17; ++x)
                if (a(x, y) == u'@') heroLabel = l(x, y);
        for (int32_t y = 0; y < 17; ++y)
            for (int32_t x = 0; x < 17; ++x) {
                if (a(x, y) == u'*') {
                    EXPECT_EQ(l(x, y), heroLabel) << seed << " " << x << "," << y;
                }
            }
    }
    EXPECT_GT(extras, 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "fixing potentially unreachable entity at "));
}

TEST_F(AdventureGen, ALevelSealedBehindDestructibleWallsOrSpawnersWithoutABombIsNotWinnable) {
    // Each map is a single corridor, so one token between hero and goal can decide the answer. The
    // hero stands at (1, 1) in all of them, as the call below takes for granted.
    struct Case {
        const char* what;
        std::vector<std::u16string> lines;
        bool winnable;
    } cases[] = {
        {"open way", {u"#######", u"#@--*&#", u"#######"}, true},
        {"exit behind a destructible bar", {u"#######", u"#@-*%&#", u"#######"}, false},
        {"exit behind a spawner", {u"#######", u"#@-*A&#", u"#######"}, false},
        {"diamond in a sealed treasure", {u"#######", u"#@-&%*#", u"#######"}, false},
        {"a bomb on the hero's side opens the way", {u"########", u"#@b-*%&#", u"########"}, true},
        {"a sticky bomb too", {u"########", u"#@k-*%&#", u"########"}, true},
        {"a bomb behind the bar does not", {u"########", u"#@-*%b&#", u"########"}, false},
        {"extra diamonds may stay sealed", {u"#######", u"#@-*&%+#", u"#######"}, true},
        {"a boxed-in boulder closes the way", {u"#######", u"#@O#&*#", u"#######"}, false},
    };
    for (const auto& c : cases) {
        const LevelArray a = ArrayOf(c.lines);
        // A bomb helps only if it can be reached first: with 'b' left of the '%' the level is
        // winnable, with 'b' right of it it is not. The '+' behind the bar does not count as a
        // required diamond.
        EXPECT_EQ(gen.IsWinnable(a, {1, 1}), c.winnable) << c.what;
    }
}

TEST_F(AdventureGen, AHeroAreaOfLabelZeroRepairsEveryLabelledEntity) {
    // Every diamond sits alone behind walls and the hero is not an entity of interest.
    gen.EntitiesThatMustBeReachable = {u'*'};
    gen.Patterns = {{1, Pattern({u"###", u"#*#", u"###"})}};
    for (int32_t seed = 1; seed <= 10; ++seed) {
        eng::LogCapture log;
        // Walls count as the hero's area, so the exit finds a spot; but the hero, walled in,
        // cannot reach it, and the level is refused at the end.
        EXPECT_FALSE(gen.GenerateAdventureLevel(pack, seed, LevelSize::TINY)) << seed;
        size_t repairs = 0;
        // With position 0, rfind can match only at the start of the text, so this adds 1 for each
        // line that begins with the message.
        for (const auto& line : log.Lines())
            repairs += line.text.rfind("fixing potentially unreachable entity", 0) == 0;
        EXPECT_GE(repairs, 24u) << seed;  // 25 diamonds, one of them maybe under the hero
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "exit or diamonds sealed off from the hero, bail out"))
            << seed;
    }
}

TEST_F(AdventureGen, TheCallersRandomStateSurvivesSuccessAndBailOut) {
    gen.Patterns = {{1, Pattern({u"-*-", u"---", u"---"})}};
    eng::Random::Shared().InitState(99);
    // One value is drawn so that the state differs from a fresh seed 99; reseeding with 99 at the
    // end could not pass for restoring it.
    eng::Random::Shared().Value();
    const auto before = eng::Random::Shared().GetState();
    ASSERT_TRUE(gen.GenerateAdventureLevel(pack, 5, LevelSize::SMALL));
    EXPECT_EQ(eng::Random::Shared().GetState(), before);

    // A cave of walls and single pockets: the hero has nowhere to go.
    GenPatternsCaves closed;
    closed.EntitiesThatMustBeReachable = {u'@'};
    closed.Patterns = {{1, Pattern({u"###", u"#-#", u"###"})}};
    eng::LogCapture log;
    for (int32_t seed = 0; seed < 20; ++seed) {
        EXPECT_FALSE(closed.GenerateAdventureLevel(pack, seed, LevelSize::TINY)) << seed;
        EXPECT_EQ(eng::Random::Shared().GetState(), before) << seed;
    }
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "GenPatternsCaves: level "));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, " : couldn't find a valid spot for exit, bail out") ||
                log.Contains(eng::LogLevel::Warning, " : couldn't place diamonds at all, bail out"));
}

TEST_F(AdventureGen, SizesAndTheSameSeedGiveTheSameLines) {
    // The second pattern is 6x3, wider than one 3x3 place but still a whole multiple of it, unlike
    // the 4x2 pattern added at the end.
    gen.Patterns = {{4, Pattern({u"-*-", u"-O-", u"---"})}, {1, Pattern({u"------", u"......", u"------"})}};
    // The sides are 5, 7, 9, 11 and 13 patterns of 3 cells plus 2 for the border, so SMALL gives 7
    // x 3 + 2 = 23.
    const std::pair<LevelSize, size_t> sizes[] = {{LevelSize::TINY, 17},
                                                  {LevelSize::SMALL, 23},
                                                  {LevelSize::MEDIUM, 29},
                                                  {LevelSize::LARGE, 35},
                                                  {LevelSize::EXTRA_LARGE, 41}};
    for (const auto& [size, side] : sizes) {
        auto lines = gen.GenerateAdventureLevel(pack, 12345, size);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), side);
        for (const auto& l : *lines) EXPECT_EQ(l.size(), side);
        EXPECT_EQ(lines, gen.GenerateAdventureLevel(pack, 12345, size));
    }
    eng::LogCapture log;
    EXPECT_EQ(gen.LevelSizeToSizeInPatterns(static_cast<LevelSize>(8)), gen.TinySize);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "GenPatternsCaves: unhandled level size 8"));

    // The message counts from zero, so the third entry is number 2. The returned level does not
    // matter here, only the log.
    gen.Patterns.push_back({1, Pattern({u"----", u"----"})});
    gen.GenerateAdventureLevel(pack, 1, LevelSize::TINY);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "pattern number 2 is not expected size 3x3"));
}

TEST_F(AdventureGen, SpacesBecomeWallsAndMissingDiamondsAreAdded) {
    // With mirroring and rotation off the space stays in the top middle cell, which the wall count
    // below relies on.
    gen.Patterns = {{1, Pattern({u"- -", u"---", u"---"}, false, false)}};
    eng::LogCapture log;
    auto lines = gen.GenerateAdventureLevel(pack, 8, LevelSize::TINY);
    ASSERT_TRUE(lines);
    EXPECT_EQ(Count(*lines, ' '), 0u);
    // Each pattern's top middle cell is wall unless the hero's or the exit's clearing took it.
    EXPECT_GE(Count(*lines, '#'), 17u * 4 - 4 + 25 - 2 * 8);
    EXPECT_EQ(Count(*lines, '*'), 5u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "level 8 has now no diamonds, trying to fix that."));
}

TEST_F(AdventureGen, TimeBonusesFillTheBudgetOfTwentyNineSecondsAtTiny) {
    EXPECT_EQ(gen.TargetTime(17), 29);
    gen.Patterns = {{1, Pattern({u"-*-", u"---", u"---"})}};
    struct Case {
        int timer;
        size_t bonuses;
    } cases[] = {{29, 0}, {28, 1}, {20, 1}, {19, 2}, {0, 3}};
    // The target is 29 seconds, so the timers fall short by 0, 1, 9, 10 and 29 seconds. Timers 20
    // and 19 sit on either side of the point where a second bonus is needed.
    for (const auto& c : cases) {
        pack.TimerPerLevel = c.timer;
        auto lines = gen.GenerateAdventureLevel(pack, 4, LevelSize::TINY);
        ASSERT_TRUE(lines);
        EXPECT_EQ(Count(*lines, 't'), c.bonuses) << c.timer;
    }
    // Bonuses already in the patterns count toward the budget.
    gen.Patterns = {{1, Pattern({u"-t-", u"---", u"---"})}};
    pack.TimerPerLevel = 0;
    auto lines = gen.GenerateAdventureLevel(pack, 4, LevelSize::TINY);
    ASSERT_TRUE(lines);
    // One bonus in each of the 25 patterns is already far more than the three a zero timer asks
    // for, so none may be added. The count can be lower, since placing the hero or the exit may
    // overwrite some.
    EXPECT_LE(Count(*lines, 't'), 25u);
}

}  // namespace
}  // namespace tg
