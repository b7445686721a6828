// The menus' data files: the game's global information and the main menu's values, read
// field by field, each fault named, the shipped files whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "menus/GameGlobalsInfo.h"
#include "scenes/MainMenuData.h"

namespace {

using tg::GameGlobalsInfo;
using tg::MainMenuData;

// Feeds JSON text to two parsers and pins down how differently they treat a fault.
// GameGlobalsInfo::FromJson still returns an object, in which a faulty field keeps its default,
// while MainMenuData::FromJson returns nothing usable. Both describe the fault in the caller's
// error string. The tests of shipped files first install an asset reader through
// eng::Files::SetAssets, which is shared state; the other tests need no files.
TEST(GameGlobalsInfoFile, FieldsAreReadEachKeepingItsDefaultWhenMissingOrOfTheWrongKind) {
    std::string error;
    GameGlobalsInfo info = GameGlobalsInfo::FromJson(
        R"({"GameName": "Cave", "Link": "https://example.org/", "QuitOnEscPressed": false, "WipeoutOptions": 1})",
        &error);
    EXPECT_EQ(info.GameName, "Cave");
    EXPECT_EQ(info.Version, "version 1.0");
    EXPECT_EQ(info.Author, "Ollivane");
    EXPECT_EQ(info.Link, "https://example.org/");
    EXPECT_FALSE(info.QuitOnEscPressed);
    EXPECT_FALSE(info.WipeoutOptions) << "1 is no switch";
    // The whole string is compared, so this also shows that the absent Version and Author are not
    // reported as faults.
    EXPECT_EQ(error, "WipeoutOptions is not true or false");

    error.clear();
    info = GameGlobalsInfo::FromJson("[1, 2]", &error);
    EXPECT_EQ(error, "not a JSON object");
    // The first parse set this to false. The new result replaces info whole, so true can only be
    // the default of a fresh object.
    EXPECT_TRUE(info.QuitOnEscPressed);
    error.clear();
    GameGlobalsInfo::FromJson(R"({"Author": 3})", &error);
    EXPECT_EQ(error, "Author is not a text");
}

TEST(GameGlobalsInfoFile, ATextThatCannotBeShownOrALinkThatIsNoWebAddressKeepsItsDefault) {
    struct Case {
        const char* json;
        const char* error;  // empty: taken
    } cases[] = {
        {R"({"GameName": "Grotte \u00e9t\u00e9", "Version": "version 2\nbeta"})", ""},
        {R"({"GameName": "Tumble\u001b[2Jgrot"})", "GameName holds a character that cannot be shown"},
        {R"({"Author": "some\u0000one"})", "Author holds a character that cannot be shown"},
        {R"({"Version": "v\u0085"})", "Version holds a character that cannot be shown"},
        {R"({"Link": ""})", ""},
        {R"({"Link": "https://example.org/store"})", ""},
        {R"({"Link": "file:///etc/passwd"})", "Link is not an http or https address with a host"},
        {R"({"PrivacyPolicyDocURL": "https://?x"})", "PrivacyPolicyDocURL is not an http or https address with a host"},
        {R"({"PrivacyPolicyDocURL": "https://example.org/a b"})",
         "PrivacyPolicyDocURL is not an http or https address with a host"},
    };
    // Serves as the yardstick for refused values, so the table need not repeat the defaults.
    const GameGlobalsInfo defaults;
    for (const Case& c : cases) {
        std::string error;
        const GameGlobalsInfo info = GameGlobalsInfo::FromJson(c.json, &error);
        EXPECT_EQ(error, c.error) << c.json;
        // An accepted text may rightly differ from the defaults, as the first case changes
        // GameName, so the field checks are for refused values alone.
        if (*c.error == 0) continue;
        EXPECT_EQ(info.GameName, defaults.GameName) << c.json;
        EXPECT_EQ(info.Author, defaults.Author) << c.json;
        EXPECT_EQ(info.Version, defaults.Version) << c.json;
        EXPECT_EQ(info.Link, defaults.Link) << c.json;
        EXPECT_EQ(info.PrivacyPolicyDocURL, defaults.PrivacyPolicyDocURL) << c.json;
    }
}

TEST(GameGlobalsInfoFile, TheShippedFileHasWebLinksAndEverySwitchOff) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    // Set up before the load, because LoadFromAssets takes no error string and its faults have to
    // be looked for in the log.
    eng::LogCapture log;
    const GameGlobalsInfo info = GameGlobalsInfo::LoadFromAssets();
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "game_globals.json"));
    // No page of the game yet: none rather than a placeholder.
    EXPECT_TRUE(info.Link.empty() || info.Link.rfind("https://", 0) == 0) << info.Link;
    // rfind with position 0 can match only at the very start, so 0 means the prefix is there.
    // Unlike Link, an empty address fails here.
    EXPECT_EQ(info.PrivacyPolicyDocURL.rfind("https://", 0), 0u);
    EXPECT_FALSE(info.WipeoutOptions || info.WipeoutGameState || info.WipeoutGameAchievements);
    EXPECT_TRUE(info.QuitOnEscPressed);
}

TEST(MainMenuDataFile, AFaultyValueIsNamedAndTheFileRefused) {
    // The baseline that the cases below spoil one place at a time. Its second slot weighs 0, so
    // lowering the first from 1 to 0 leaves no slot that could be drawn.
    const std::string good = R"({
      "RewardBonusRoulette": [{"Weight": 1, "Type": "TIMER", "Amount": 30}, {"Weight": 0, "Type": "LIFE", "Amount": 1}],
      "Tips": ["a tip"],
      "DiamondsWonFlavors": [{"MaxValue": 10, "Comment": "few"}],
      "DiamondsWonFlavorsLastComment": "many",
      "LockedTint": [0.5, 0.5, 0.5, 1], "ReplayTint": [0, 1, 0, 1], "PlayToUnlockTint": [1, 1, 0, 1]})";
    std::string error;
    auto data = MainMenuData::FromJson(good, &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->RewardBonusRoulette.size(), 2u);
    EXPECT_EQ(data->RewardBonusRoulette[0].Type, tg::RewardBonusType::TIMER);
    EXPECT_EQ(data->DiamondsWonFlavors[0].Comment, "few");
    EXPECT_EQ(data->DiamondsWonFlavorsLastComment.Comment, "many");

    struct Case {
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {R"("Weight": 1, "Type": "TIMER")", R"("Weight": 0, "Type": "TIMER")", "no slot of positive weight"},
        {R"("Weight": 1, "Type": "TIMER")", R"("Weight": -1, "Type": "TIMER")", "Weight must lie between"},
        {R"("Type": "TIMER")", R"("Type": "GOLD")", "unknown bonus type GOLD"},
        {R"(["a tip"])", "[]", "Tips is not a list of texts"},
        {R"(["a tip"])", R"(["a\u0007tip"])", "a tip holds a character that cannot be shown"},
        {R"("many")", R"("ma\u001bny")", "DiamondsWonFlavorsLastComment holds a character that cannot be shown"},
        {R"("MaxValue": 10)", R"("MaxValue": "ten")", "MaxValue is not a whole number"},
        {R"([0, 1, 0, 1])", R"([0, 1, 2, 1])", "ReplayTint holds a number outside 0..1"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        // Only the first match is replaced, in a fresh copy, so faults never add up. Each from
        // text must occur in good exactly as written: if find fails, replace throws
        // std::out_of_range.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        error.clear();
        EXPECT_FALSE(MainMenuData::FromJson(text, &error)) << c.to;
        // A search rather than an equality, since some expected texts, such as "Weight must lie
        // between", are only part of the message.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(MainMenuDataFile, ARouletteTooHeavyToDrawFromIsRefused) {
    // Each slot may weigh a million; the draw is a whole number from 1 to the total.
    auto roulette = [](int slots) {
        std::string text = R"({"RewardBonusRoulette": [)";
        for (int i = 0; i < slots; ++i)
            text += std::string(i ? "," : "") + R"({"Weight": 1000000, "Type": "LIFE", "Amount": 1})";
        // The empty DiamondsWonFlavors list is accepted here, whereas an empty Tips list is
        // refused in the test above.
        return text + R"(], "Tips": ["a tip"], "DiamondsWonFlavors": [], "DiamondsWonFlavorsLastComment": "many",
          "LockedTint": [0, 0, 0, 1], "ReplayTint": [0, 0, 0, 1], "PlayToUnlockTint": [0, 0, 0, 1]})";
    };
    std::string error;
    // 2147 slots weigh 2,147,000,000, which is within the limit of 2,147,483,646; one more slot
    // makes 2,148,000,000 and goes over it. The limit is one less than the largest 32-bit signed
    // integer.
    EXPECT_TRUE(MainMenuData::FromJson(roulette(2147), &error)) << error;
    EXPECT_FALSE(MainMenuData::FromJson(roulette(2148), &error));
    EXPECT_EQ(error, "RewardBonusRoulette weighs more than 2147483646 in all");
}

TEST(MainMenuDataFile, TheShippedFileLoads) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    const auto text = eng::Files::ReadAsset(MainMenuData::FILE_NAME);
    ASSERT_TRUE(text);
    std::string error;
    const auto data = MainMenuData::FromJson(*text, &error);
    ASSERT_TRUE(data) << error;
    EXPECT_GE(data->Tips.size(), 1u);
    // The parser lets an empty list through, so a shipped file without flavors would be noticed
    // only here.
    EXPECT_GE(data->DiamondsWonFlavors.size(), 1u);
}

}  // namespace
