// Saves that survive being killed: one child process saves options, a pack win, a user level,
// a leaderboard score and a level painted by `tumblegrot paint` over and over, a second one
// paints in the level editor and lets its autosave keep each edit, and both are killed
// (SIGKILL) at random moments. After every kill everything must load as it would at the next
// start, with no temp file left once started, hold every save the children had finished, and
// hold each win whole: the unlock, the hiscore, the adventure counter and the diamond total.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include <sstream>

#include "PackTestEnv.h"
#include "app/PaintTool.h"
#include "editor/EntityButton.h"
#include "editor/LevelEditorController.h"
#include "editor/TileButton.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"
#include "levels/GameServicesClient.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "levels/PlayState.h"
#include "levels/UserLevels.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/EditorEditScene.h"
#include "scenes/EditorSceneData.h"
#include "services/LeaderboardTable.h"
#include "services/LocalGameServices.h"
#include "services/Worker.h"
#include "world/TextLevelParser.h"

namespace tg {
namespace {

constexpr int kSlot = 3;
constexpr int kEditorSlot = 5;
constexpr const char* kDay = "2024-05-01";

// What the children have finished saving: 'O' options, 'P' a pack win, 'U' a user level,
// 'L' a leaderboard score, 'T' a painted level, 'E' an edit the editor saved by itself.
struct Ack {
    char kind;
    int32_t count;
};

// A level whose second row spells the count (digits are cells without a tile).
std::vector<std::string> CountedLevel(int32_t count) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09d", count);
    const std::string wall(13, '#');
    return {wall, std::string("#@") + digits + "&#", wall};
}

// The painted level: 60 cells a row of earth, 50 rows; the n-th paint puts a diamond on cell n,
// so a whole file holds diamonds on cells 0 to count - 1 and nowhere else.
constexpr int kPaintWidth = 60, kPaintRows = 50;

std::vector<std::string> PaintedLevel(int32_t count) {
    std::vector<std::string> lines(kPaintRows + 2, std::string(kPaintWidth + 2, '#'));
    for (int i = 0; i < kPaintWidth * kPaintRows; ++i)
        lines[static_cast<size_t>(kPaintRows - i / kPaintWidth)][static_cast<size_t>(1 + i % kPaintWidth)] =
            i < count ? '*' : '-';
    return lines;
}

// The count a whole painted level holds; -1 when its diamonds are not cells 0 to count - 1.
int32_t PaintCount(const std::vector<std::string>& lines) {
    int32_t count = 0;
    for (const std::string& line : lines) count += static_cast<int32_t>(std::count(line.begin(), line.end(), '*'));
    return lines == PaintedLevel(count) ? count : -1;
}

std::string PaintPath() { return eng::Files::UserPath("painted.txt"); }

bool Paint(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--level", PaintPath(), "--brush", "entity", "--assets", TG_ASSETS_DIR};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    return tg::RunPaintTool(all, out, err) == 0;
}

// The editor's level: bits of the count along a row of 20 cells, a diamond for a 1, earth for a 0.
constexpr int kBits = 20;

std::vector<std::string> EditorLevel(int32_t count) {
    const std::string wall(kBits + 2, '#');
    std::string row = "#";
    for (int bit = 0; bit < kBits; ++bit) row += (count >> bit & 1) ? '*' : '-';
    return {wall, row + "#", wall};
}

int32_t EditorCount(const std::vector<std::string>& lines) {
    if (lines.size() != 3 || lines[1].size() != kBits + 2) return -1;
    int32_t count = 0;
    for (int bit = 0; bit < kBits; ++bit) count |= (lines[1][static_cast<size_t>(1 + bit)] == '*') << bit;
    return lines == EditorLevel(count) ? count : -1;
}

// The packs of the game in small: a level pack of two levels and an adventure.
struct Packs {
    std::shared_ptr<LevelsPack> levels = std::make_shared<LevelsPack>();
    std::shared_ptr<LevelsPack> adventure = std::make_shared<LevelsPack>();
    PacksHolder holder;
    Packs() {
        levels->Dir = "levels";
        levels->LevelFiles = {"a.txt", "b.txt"};
        adventure->Name = "Adventure";
        adventure->IsAdventureMode = true;
        holder.Packs = {levels, adventure};
    }
};

// The child: starts as the game does, then saves until it is killed, its round of saves
// begun at the first one, so that the kills land in each kind.
[[noreturn]] void SaveForever(int ackFd, int first) {
    eng::Log::SetEcho(false);
    eng::Prefs::OpenDefault();
    eng::Files::ClearStaleTemp(UserLevels::GetLevelFilePath(kSlot));  // the editor's slot is the other child's
    GameOptions::Load();
    GameAchievements::Load();
    Packs packs;
    UserLevels::CurrentSaveSlot = kSlot;
    auto options = static_cast<int32_t>(GameOptions::InputPositioning);
    int32_t wins = packs.levels->GetHiscore(0);
    int32_t userSaves = std::stoi(UserLevels::Load()[1].substr(2, 9));

    tg::ManualWorker worker;
    tg::LocalGameServicesSettings settings;
    settings.Today = [] { return std::string(kDay); };
    tg::LocalGameServices games(worker, eng::Files::UserDir(), settings);
    games.SignIn(nullptr);
    worker.Advance(1);
    const auto rows = tg::LeaderboardTable::Load(games.TablePath()).BestFirst();
    int64_t score = rows.empty() ? 0 : rows[0].Best;
    int32_t painted = PaintCount(eng::Files::SplitLines(*eng::Files::System().ReadFile(PaintPath())));
    if (painted < 0) ::_exit(1);

    auto ack = [ackFd](char kind, int32_t count) {
        const Ack a{kind, count};
        if (::write(ackFd, &a, sizeof a) != sizeof a) ::_exit(1);
    };
    const std::function<void()> round[] = {
        [&] {
            GameOptions::InputPositioning = static_cast<float>(++options);
            GameOptions::Save();
            ack('O', options);
        },
        [&] {
            {
                // As the play screen reports a win in unlock mode.
                eng::Prefs::Batch oneSave;
                packs.levels->UnlockNextLevel();
                packs.holder.OnPackLevelWon(*packs.levels, 0, ++wins);
            }
            ack('P', wins);
        },
        [&] {
            if (!UserLevels::Save(CountedLevel(++userSaves))) ::_exit(1);
            ack('U', userSaves);
        },
        [&] {
            bool scored = false;
            games.ReportScore(++score, tg::leaderboard_diamonds, [&scored](bool ok) { scored = ok; });
            worker.Advance(1);
            if (!scored) ::_exit(1);
            ack('L', static_cast<int32_t>(score));
        },
        [&] {
            if (painted >= kPaintWidth * kPaintRows) return;
            const std::string cell =
                std::to_string(1 + painted % kPaintWidth) + "," + std::to_string(1 + painted / kPaintWidth);
            if (!Paint({"--cell", cell, "--entity", "Diamond"})) ::_exit(1);
            ack('T', ++painted);
        },
    };
    constexpr int kSteps = static_cast<int>(std::size(round));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int step = first; std::chrono::steady_clock::now() < giveUp; ++step) round[step % kSteps]();
    ::_exit(0);
}

// The second child: the level editor on its slot, each count painted in two strokes (earth
// over the ones that go, a diamond on the one that comes) and kept by the editor's own
// autosave, a few seconds of frames later.
[[noreturn]] void EditForever(int ackFd) {
    eng::Log::SetEcho(false);
    eng::Prefs::CloseForTests();  // the other child owns prefs.json
    // The start of a game on this slot alone: the other child's saves go on beside it.
    eng::Files::ClearStaleTemp(UserLevels::GetLevelFilePath(kEditorSlot));
    eng::HeadlessPlatform platform(1280, 720);
    eng::Engine engine(&platform);
    PlayState play;
    tg::EditorContext context;
    context.Refs = TilesAndEntities::Shared();
    context.Play = &play;
    const tg::EditorSceneData data = tg::EditorSceneData::LoadFromAssets();
    tg::EditorEditScene::Objects edit;
    engine.RegisterScene("editor - edit",
                         [&](eng::Scene& s) { edit = tg::EditorEditScene::BuildObjects(s, context, data); });
    UserLevels::CurrentSaveSlot = kEditorSlot;
    UserLevels::IsCurrentSlotNewlyCreatedLevel = false;
    engine.LoadScene("editor - edit");
    platform.RunFrames(engine, 1);
    tg::LevelEditorController& c = *edit.controller;
    auto button = [&](auto* found) {
        if (!found) ::_exit(1);
        return found;
    };
    tg::BaseEditorButton* earth = nullptr;
    tg::BaseEditorButton* diamond = nullptr;
    for (tg::TileButton* b : c.TileButtons())
        if (b->Tile() == &context.Refs->EarthTile) earth = b;
    for (tg::EntityButton* b : c.EntityButtons())
        if (b->Entity() == &context.Refs->Diamond) diamond = b;
    int32_t count = EditorCount(c.LevelToLines());
    if (count < 0) ::_exit(1);

    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        const int32_t next = count + 1;
        std::vector<eng::Vec2i> cleared;
        eng::Vec2i set{0, 1};
        for (int bit = 0; bit < kBits; ++bit) {
            const bool was = count >> bit & 1, now = next >> bit & 1;
            if (was && !now) cleared.push_back({1 + bit, 1});
            if (!was && now) set = {1 + bit, 1};
        }
        c.OnEditorButtonClicked(button(earth));
        for (size_t i = 0; i < cleared.size(); ++i) c.OnMapTouched(cleared[i], i == 0);
        c.EndStroke();
        c.OnEditorButtonClicked(button(diamond));
        c.OnMapTouched(set, true);
        c.EndStroke();
        for (int frames = 0; c.HasUnsavedEdit(); ++frames) {
            if (frames > 1000) ::_exit(1);
            platform.RunFrames(engine, 1, 0.25);
        }
        if (UserLevels::HasUnsaved()) ::_exit(1);  // the save failed
        count = next;
        const Ack a{'E', count};
        if (::write(ackFd, &a, sizeof a) != sizeof a) ::_exit(1);
    }
    ::_exit(0);
}

class SaveKillTest : public testing::PackTest {
protected:
    // Everything as the next start finds it, checked against what the child acknowledged.
    void CheckStoredState(const std::map<char, int32_t>& acked) {
        eng::LogCapture log;
        eng::Prefs::OpenDefault();
        UserLevels::ClearStaleTempFiles();
        tg::ManualWorker worker;
        tg::LocalGameServices games(worker, eng::Files::UserDir());  // starting clears its temp file
        // A paint that changes nothing (a wall is refused) is a run like any other.
        ASSERT_TRUE(Paint({"--cell", "0,0", "--entity", "Diamond"}));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << "kill " << kills;
        EXPECT_FALSE(std::filesystem::exists(eng::Prefs::SetAsidePath(eng::Prefs::Path(), 1)));
        EXPECT_FALSE(std::filesystem::exists(eng::Files::SetAsidePath(games.TablePath(), 1)));
        for (const std::string& path : {eng::Prefs::Path(), UserLevels::GetLevelFilePath(kSlot),
                                        UserLevels::GetLevelFilePath(kEditorSlot), games.TablePath(), PaintPath()})
            EXPECT_FALSE(std::filesystem::exists(eng::Files::TempPathOf(path))) << path << " at kill " << kills;

        GameOptions::Load();
        GameAchievements::Load();
        const auto options = static_cast<int32_t>(GameOptions::InputPositioning);
        Packs packs;
        const int32_t wins = packs.levels->GetHiscore(0);
        UserLevels::CurrentSaveSlot = kSlot;
        const std::vector<std::string> level = UserLevels::Load();
        std::string why;
        ASSERT_TRUE(TextLevelParser::ValidateLevelLines(level, &why)) << why;
        ASSERT_EQ(level.size(), 3u);
        const int32_t userSaves = std::stoi(level[1].substr(2, 9));
        EXPECT_EQ(level, CountedLevel(userSaves));

        tg::LeaderboardTable::FileState state = tg::LeaderboardTable::FileState::DAMAGED;
        const auto rows = tg::LeaderboardTable::Load(games.TablePath(), &state).BestFirst();
        EXPECT_EQ(state, tg::LeaderboardTable::FileState::FINE);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Date, kDay);
        const auto score = static_cast<int32_t>(rows[0].Best);

        const int32_t painted = PaintCount(eng::Files::SplitLines(*eng::Files::System().ReadFile(PaintPath())));
        ASSERT_GE(painted, 0) << "the painted level is torn at kill " << kills;
        UserLevels::CurrentSaveSlot = kEditorSlot;
        const int32_t edits = EditorCount(UserLevels::Load());
        ASSERT_GE(edits, 0) << "the editor's level is torn at kill " << kills;

        // Never behind what was finished, at most the one save the kill cut off from its ack.
        const std::pair<int32_t, char> stored[] = {{options, 'O'}, {wins, 'P'},    {userSaves, 'U'},
                                                   {score, 'L'},   {painted, 'T'}, {edits, 'E'}};
        for (const auto& [count, kind] : stored) {
            const int32_t done = acked.count(kind) ? acked.at(kind) : last[kind];
            EXPECT_GE(count, done) << kind << " lost a finished save at kill " << kills;
            EXPECT_LE(count, done + 1) << kind;
            EXPECT_GE(count, last[kind]) << kind;
            last[kind] = count;
        }
        // A win is whole: one improvement of 1 per win, the full count into the total.
        EXPECT_EQ(packs.levels->UnlockedLevels(), std::min(wins, 2) + 1);
        EXPECT_EQ(packs.adventure->UnlockCounter(), wins);
        EXPECT_EQ(GameAchievements::DiamondsWon, wins * (wins + 1) / 2);
    }

    int kills = 0;
    std::map<char, int32_t> last;
};

TEST_F(SaveKillTest, KillsAtRandomMomentsNeverLoseOrTearASave) {
    // The starting point: nothing won, the count of option saves in InputPositioning.
    GameOptions::ResetToDefaults();
    GameOptions::InputPositioning = 0;
    GameOptions::Save();
    UserLevels::CurrentSaveSlot = kSlot;
    ASSERT_TRUE(UserLevels::Save(CountedLevel(0)));
    UserLevels::CurrentSaveSlot = kEditorSlot;
    ASSERT_TRUE(UserLevels::Save(EditorLevel(0)));
    std::string error;
    ASSERT_TRUE(eng::Files::System().WriteFileAtomic(PaintPath(), testing::LinesText(PaintedLevel(0)), &error));
    tg::LeaderboardTable first;
    first.Record(kDay, 0);
    ASSERT_TRUE(first.Save(eng::Files::UserPath(tg::LocalGameServices::FILE_NAME), &error));
    last = {{'O', 0}, {'P', 0}, {'U', 0}, {'L', 0}, {'T', 0}, {'E', 0}};

    std::mt19937 rng(20240611);
    int longestDelayUs = 25000;
    std::map<std::string, int> killedMidSave;  // by file
    const std::pair<const char*, std::string> files[] = {
        {"prefs", eng::Prefs::Path()},
        {"user level", UserLevels::GetLevelFilePath(kSlot)},
        {"editor", UserLevels::GetLevelFilePath(kEditorSlot)},
        {"leaderboard", eng::Files::UserPath(tg::LocalGameServices::FILE_NAME)},
        {"paint", PaintPath()}};
    // At least 240 kills, and on until one has landed inside a save of each file: on a busy
    // machine a child can take longer to reach its first save, so the wait may grow.
    constexpr int kKills = 240, kMostKills = 2400;
    const auto everyFileHit = [&] {
        return std::all_of(std::begin(files), std::end(files),
                           [&](const auto& f) { return killedMidSave[f.first] > 0; });
    };
    for (kills = 1; kills <= kKills || (!everyFileHit() && kills <= kMostKills); ++kills) {
        if (kills > kKills && kills % kKills == 1) longestDelayUs += 25000;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                ::close(fds[0]);
                if (i == 0) SaveForever(fds[1], kills);
                EditForever(fds[1]);
            }
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, longestDelayUs)(rng)));
        for (pid_t child : children) ::kill(child, SIGKILL);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "a child ended on its own: " << status;
        }

        std::map<char, int32_t> acked;
        Ack a{};
        while (::read(fds[0], &a, sizeof a) == sizeof a) acked[a.kind] = a.count;
        ::close(fds[0]);
        for (const auto& [name, path] : files)
            killedMidSave[name] += std::filesystem::exists(eng::Files::TempPathOf(path));
        CheckStoredState(acked);
        if (HasFatalFailure()) return;
    }
    std::printf(
        "[ figures  ] %d kills; during a save of: prefs %d, user level %d, editor %d, leaderboard %d, "
        "paint %d\n[ figures  ] finished: %d option saves, %d wins, %d user levels, %d scores, %d paints, "
        "%d editor autosaves\n",
        kills - 1, killedMidSave["prefs"], killedMidSave["user level"], killedMidSave["editor"],
        killedMidSave["leaderboard"], killedMidSave["paint"], last['O'], last['P'], last['U'], last['L'], last['T'],
        last['E']);
    for (const auto& [name, path] : files)
        EXPECT_GT(killedMidSave[name], 0) << "no kill landed inside a save of " << name;
}

}  // namespace
}  // namespace tg
