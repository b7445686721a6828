/*
 * Feeds arbitrary bytes to the readers of levels, prefs, packs, catalogues, sounds and scripts,
 * then carries on as the game would with whatever was accepted. An entry returns an empty string
 * when all its checks hold, so a refusal of bad input is a pass, and the first check that breaks
 * ends the run with its message. Entries that touch files open a RunScope first and plant the
 * input in its disk or assets before the reader runs. Level-like input is passed on to
 * ParseChecked, which watches what the parser reports. Targets puts these entries and those of the
 * included headers into one table, which FindTarget searches by name.
 */
#include "FuzzEntries.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "FuzzEntriesLater.h"
#include "FuzzEntriesMenus.h"
#include "FuzzSupport.h"
#include "app/InputScript.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SpriteIndex.h"
#include "levels/FileHelper.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"
#include "levels/GenPatternsCaves.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "levels/PacksHolder.h"
#include "levels/UserLevels.h"
#include "presentation/AnimationLibrary.h"
#include "sound/Recipe.h"
#include "sound/Song.h"
#include "sound/SongPlayer.h"
#include "sound/Synth.h"
#include "world/TemplateSettingRules.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tgfuzz {
namespace {

using tg::LevelLines;
using tg::TextLevelParser;

// Parses the lines with the catalogue; what broke, if anything, in what was reported.
std::string ParseChecked(const tg::TilesAndEntities& cat, const LevelLines& lines, bool* parsed = nullptr) {
    // Still -1 until the parser reports a size, so a cell reported too early counts as outside,
    // and so does a successful read that never gave a size.
    int32_t width = -1, height = -1;
    std::string broken;
    auto inside = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height) broken = "a cell reported outside the level";
    };
    const bool ok = TextLevelParser(&cat, false)
                        .ParseLevel(
                            lines,
                            [&](int32_t w, int32_t h) {
                                width = w;
                                height = h;
                            },
                            [&](eng::Vec3i c, tg::GameTile&) { inside(c.x, c.y); },
                            [&](eng::Vec2i c, const tg::EntityTemplate&) { inside(c.x, c.y); });
    // Set before the checks below, so the caller learns the parser's answer even when a complaint
    // is returned.
    if (parsed) *parsed = ok;
    if (ok && (width < 1 || height < 1 || width > TextLevelParser::MAX_LEVEL_SIDE ||
               height > TextLevelParser::MAX_LEVEL_SIDE))
        return "a level of " + std::to_string(width) + "x" + std::to_string(height) + " was read";
    // Returned for a refused level too: cells reported before the parser gave up must also lie
    // inside the size it announced.
    return broken;
}

// Compares two independent answers to the same question: ValidateLevelLines looks at the text
// alone, while the parser also places things from the catalogue. Both must agree on whether the
// lines are a level.
std::string LevelText(const uint8_t* data, size_t size) {
    const auto& cat = ShippedCatalogue();
    const LevelLines lines = eng::Files::SplitLines(Text(data, size));
    std::string error;
    const bool valid = TextLevelParser::ValidateLevelLines(lines, &error);
    bool parsed = false;
    if (std::string broken = ParseChecked(cat, lines, &parsed); !broken.empty()) return broken;
    if (parsed != valid) return "the reader and the check disagree on what is a level";
    // Every character read is written back as itself.
    for (const std::string& line : lines)
        for (const char16_t c : TextLevelParser::DecodeLine(line))
            if ((c < 0xD800 || c > 0xDFFF) &&
                TextLevelParser::DecodeLine(TextLevelParser::EncodeToken(c)) != std::u16string(1, c))
                return "a character does not come back through its text";
    return "";
}

// Opens the input as the prefs file, plays through reads and wins on top of whatever values it
// held, then requires the saved result to be stable. Most return values are dropped, because here
// the calls only have to survive odd stored values.
std::string PrefsFile(const uint8_t* data, size_t size) {
    RunScope run;
    const std::string path = eng::Files::UserPath("prefs.json");
    run.disk->files[path] = Text(data, size);
    eng::Prefs::Open(path);

    // What the game reads at start, and a pack win and an adventure win on top.
    tg::GameOptions::Load();
    tg::GameAchievements::Load();
    // Two packs built by hand, so the stored progress is the only thing that varies: a plain one
    // of twelve levels and an adventure that costs 100 diamonds.
    auto levels = std::make_shared<tg::LevelsPack>();
    levels->Dir = "first_steps";
    levels->LivesPerLevel = 5;
    levels->TimerPerLevel = 120;
    for (int i = 0; i < 12; ++i) levels->LevelFiles.push_back("level" + std::to_string(i) + ".txt");
    auto adventure = std::make_shared<tg::LevelsPack>();
    adventure->Name = "Adventure";
    adventure->IsAdventureMode = true;
    adventure->DiamondsToUnlock = 100;
    tg::PacksHolder holder;
    holder.Packs = {levels, adventure};
    levels->Bonus();
    adventure->Bonus();
    // Asks about the last unlocked level, an index that comes straight from the stored progress.
    levels->IsPlayToUnlockLevel(levels->UnlockedLevels() - 1);
    levels->IsReplayLevel(3);
    {
        // The braces end the batch before the adventure win below, so that win is recorded outside
        // it.
        eng::Prefs::Batch oneSave;
        levels->UnlockNextLevel();
        holder.OnPackLevelWon(*levels, 0, 7);
    }
    holder.OnAdventureLevelWon(*adventure, 9, true, tg::LevelSize::TINY);
    holder.CountPacksUnlocked();
    for (int s = 0; s < 5; ++s) adventure->IsAdventureSizeUnlocked(static_cast<tg::LevelSize>(s));
    tg::GameOptions::Save();

    // What the game wrote reads back without a complaint, and is written again the same.
    const std::string saved = run.disk->files[path];
    // Starts after the raw input was opened, so complaints about the fuzzed bytes do not count,
    // only those about the file the game wrote itself.
    eng::LogCapture log;
    eng::Prefs::Open(path);
    for (const auto& line : log.Lines())
        if (line.level == eng::LogLevel::Error) return "a file the game saved does not load: " + line.text;
    // Nothing was changed since the load, so the file must match the earlier copy byte for byte.
    eng::Prefs::Save();
    if (run.disk->files[path] != saved) return "a saved file changes when it is loaded and saved again";
    return "";
}

// A refusal needs a reason. An accepted pack must have plain file names, and an adventure must
// also have a generator whose sizes all fit the level text.
std::string PackJson(const uint8_t* data, size_t size) {
    RunScope run;
    const auto& cat = ShippedCatalogue();
    std::string error;
    auto pack = tg::LevelsPackLoader::PackFromJson("fuzz", Text(data, size), cat, &error);
    if (!pack) return error.empty() ? "a pack refused without a reason" : "";
    for (const std::string& name : pack->LevelFiles)
        if (!tg::FileHelper::IsPlainName(name)) return "a level file name that leaves the pack's folder was taken";
    if (!pack->IsAdventureMode) return "";

    // The cast gives null for a missing generator as well as for one of another type.
    auto* gen = dynamic_cast<tg::GenPatternsCaves*>(pack->Generator.get());
    if (!gen) return "an adventure pack without its generator";
    if (std::string why; !gen->IsUsable(&why)) return "a loaded generator cannot make levels: " + why;
    for (int s = 0; s < 5; ++s)
        if (gen->LevelSizeToSizeInPatterns(static_cast<tg::LevelSize>(s)) * gen->PatternsSize + 2 >
            TextLevelParser::MAX_LEVEL_SIDE)
            return "a level size beyond what the level text allows was taken";
    // One small level, as the adventure draws it; larger ones only cost time here.
    const int32_t side = gen->TinySize * gen->PatternsSize + 2;
    // With PatternsSize 3, a TinySize of 13 gives 13 * 3 + 2 = 41 and is generated, while 14 gives
    // 44 and is skipped.
    if (side > 41) return "";
    // Generation takes its own seed, so the shared random state must be the same afterwards, even
    // when no level comes out.
    const eng::Random::State before = eng::Random::Shared().GetState();
    auto lines = gen->GenerateAdventureLevel(*pack, 12345, tg::LevelSize::TINY);
    if (!(eng::Random::Shared().GetState() == before)) return "a generation disturbed the caller's draws";
    // The generator may give up on a pack; that is an answer, not a failure.
    if (!lines) return "";
    if (static_cast<int32_t>(lines->size()) != side) return "a generated level of the wrong height";
    if (!TextLevelParser::ValidateLevelLines(*lines, &error)) return "a generated level is no level: " + error;
    return ParseChecked(cat, *lines);
}

std::string PacksJson(const uint8_t* data, size_t size) {
    RunScope run;
    run.assets->replaced["LevelsPacks/packs.json"] = Text(data, size);
    for (const auto& pack : tg::LevelsPackLoader::LoadAll(&ShippedCatalogue())) {
        if (!tg::FileHelper::IsPlainName(pack->Dir)) return "a pack folder that leaves LevelsPacks was taken";
        // The lines are not looked at, only the reading is exercised; the count guards index 0 in
        // a pack without levels.
        if (!pack->IsAdventureMode && pack->LevelCount() > 0) pack->ReadLevelLines(0);
    }
    return "";
}

std::string Catalogue(const uint8_t* data, size_t size) {
    std::string error;
    auto cat = tg::TilesAndEntities::FromJson(Text(data, size), &error);
    if (!cat) return error.empty() ? "a catalogue refused without a reason" : "";
    // Starts with the empty tile's token, so three tiles and two entities must end up as 1 + 3 + 2
    // = 6 tokens. A shared token is stored once and leaves the set too small.
    std::set<char16_t> tokens{cat->EmptyTile};
    std::string everyToken;
    for (const tg::GameTile* t : cat->Tiles) {
        tokens.insert(t->MapFileToken);
        everyToken += TextLevelParser::EncodeToken(t->MapFileToken);
    }
    for (const tg::EntityTemplate* e : cat->Entities) {
        tokens.insert(e->MapFileToken);
        everyToken += TextLevelParser::EncodeToken(e->MapFileToken);
        if (std::string why; !tg::TemplateSettingRules::Check(*e, &why)) return "a template breaking its rules: " + why;
    }
    if (tokens.size() != 1 + cat->Tiles.size() + cat->Entities.size()) return "two things share a token";
    if (tokens.count(TextLevelParser::NOT_TEXT)) return "a token that bytes which are not text read as";
    tg::GenRefs::FromCatalogue(*cat);
    // Two equal rows naming every tile and entity once, so the parser meets each token of the
    // accepted catalogue.
    return ParseChecked(*cat, {everyToken, everyToken});
}

std::string Animations(const uint8_t* data, size_t size) {
    tg::AnimationLibrary library;
    if (!library.LoadFromJson(Text(data, size))) return "";
    for (const std::string& name : library.Names()) {
        const auto anim = library.Get(name);
        // Written as a negated comparison so that a frame time that is not a number fails too.
        if (!anim || !(anim->TimePerFrame > 0) || anim->Frames.empty()) return "an animation that cannot play: " + name;
        // An animation itself called "idle" puts the same key in the list twice, which the builder
        // has to take.
        library.BuildAnimations({{"idle", name}, {name, name}});
    }
    return "";
}

std::string Sprites(const uint8_t* data, size_t size) {
    eng::SpriteIndex index;
    if (index.Load(Text(data, size)) && index.PixelsPerUnit() <= 0) return "a sprite index without pixels per unit";
    return "";
}

std::string SoundWav(const uint8_t* data, size_t size) {
    auto clip = eng::AudioClips::ParseWav(Text(data, size), "fuzz");
    if (!clip) return "";
    // A sample takes at least one byte, so a larger count could only come from trusting a length
    // in the header.
    if (clip->samples.size() > size) return "more samples than bytes";
    for (float s : clip->samples)
        if (!(std::fabs(s) <= 1.f)) return "a sample beyond full scale";
    // Played at two pitches through the mixer, which resamples by the clip's rate.
    eng::Mixer mixer;
    // Moves the samples out, so clip must not be read after this.
    auto shared = std::make_shared<const eng::AudioClip>(std::move(*clip));
    mixer.StartVoice(1, shared, eng::VoiceSettings{1, 1, true});
    mixer.StartVoice(2, shared, eng::VoiceSettings{0.5f, 2.5f, false});
    float out[512] = {};
    mixer.Render(out, 512, 44100);
    // Both voices sound in the same render, so their sum has to stay within full scale, not just
    // each voice.
    for (float s : out)
        if (!(std::fabs(s) <= 1.f)) return "the mixer gave a sample beyond full scale";
    return "";
}

std::string SoundRecipes(const uint8_t* data, size_t size) {
    snd::SoundBook book;
    // Covers both steps: text that is no JSON and JSON that is no valid book throw alike.
    try {
        book = snd::parseSoundBook(nlohmann::json::parse(Text(data, size)));
    } catch (const std::exception&) {
        return "";  // a refused recipe file stops the build with its message
    }
    for (const auto& clip : book.clips) {
        // The clip ends with its latest voice: voices of 0 + 0.5 and 0.4 + 0.3 seconds give 0.7.
        // Without voices it stays 0.
        double end = 0;
        for (const auto& v : clip.voices) end = std::max(end, v.start + v.duration);
        if (!(end <= 120)) return "a clip longer than any voice may be";
        // Cost is samples times voices: at 44100 a second, three voices over 3 seconds make 396900
        // and are rendered, over 4 seconds 529200 and are skipped.
        if (end * book.sampleRate * static_cast<double>(clip.voices.size()) > 400000) continue;  // only time here
        const auto samples = snd::render(clip, book.sampleRate);
        if (static_cast<double>(samples.size()) > end * book.sampleRate + 2)
            return "a clip rendered longer than its voices";
    }
    return "";
}

std::string MusicRecipes(const uint8_t* data, size_t size) {
    snd::SongBook book;
    try {
        book = snd::parseSongBook(nlohmann::json::parse(Text(data, size)));
    } catch (const std::exception&) {
        return "";  // a refused recipe file stops the build with its message
    }
    for (const auto& song : book.songs) {
        if (!(song.seconds >= 0 && song.seconds <= 600)) return "a song longer than any may be";
        // Starts at the second note, so songs of none or one pass; notes starting together are in
        // order.
        for (size_t i = 1; i < song.notes.size(); ++i)
            if (song.notes[i].start < song.notes[i - 1].start) return "notes out of order";
        // A tenth of a second across the seam, as the mixer streams it.
        snd::SongPlayer player(std::make_shared<const snd::Song>(song), 8000);
        // A 3 second song skips 23600 samples, so the 800 rendered run from 400 before its end to
        // 400 past it. The maximum keeps a song under 0.05 seconds from turning a negative count
        // into a huge unsigned one.
        player.Skip(static_cast<size_t>(std::max(0.0, song.seconds - 0.05) * 8000));
        float out[800];
        player.Render(out, 800);
        for (float s : out)
            if (!std::isfinite(s)) return "a sample that is no number";
    }
    return "";
}

std::string InputScriptText(const uint8_t* data, size_t size) {
    const tg::InputScript::ParseResult read = tg::InputScript::Parse(Text(data, size));
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // error begins with "line ".
    if (!read.script) return read.error.rfind("line ", 0) == 0 ? "" : "an error that names no line: " + read.error;
    // A script written back reads as the same steps.
    const tg::InputScript::ParseResult again = tg::InputScript::Parse(read.script->ToText());
    if (!again.script) return "a script's own text does not read back: " + again.error;
    if (again.script->TotalSteps() != read.script->TotalSteps()) return "a script written back has other steps";
    // The totals are equal by now, so the cursors compare which keys are held, step by step, for
    // the first thousand steps.
    tg::InputScript::Cursor a(*read.script), b(*again.script);
    for (int i = 0; i < 1000; ++i)
        if (!(a.Next() == b.Next())) return "a script written back holds other keys";
    return "";
}

std::string UserLevelFile(const uint8_t* data, size_t size) {
    RunScope run;
    // Load and Save take no slot, so this shared value has to name the same slot as the path
    // below.
    tg::UserLevels::CurrentSaveSlot = 0;
    run.disk->files[tg::UserLevels::GetLevelFilePath(0)] = Text(data, size);
    const LevelLines lines = tg::UserLevels::Load();
    if (std::string broken = ParseChecked(ShippedCatalogue(), lines); !broken.empty()) return broken;
    // Whatever Load returned must be accepted, since the player could save it straight back.
    if (!tg::UserLevels::Save(lines)) return "a level that loaded does not save";
    if (tg::UserLevels::Load() != lines) return "a saved level loads back changed";
    return "";
}

}  // namespace

void Prepare() {
    eng::Log::SetEcho(false);
    ShippedCatalogue();
}

// Built on the first call and kept until the program ends, so the pointers FindTarget gives out
// stay valid.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"level_text", LevelText},
        {"prefs", PrefsFile},
        {"pack_json", PackJson},
        {"packs_json", PacksJson},
        {"catalogue", Catalogue},
        {"animations", Animations},
        {"sprites", Sprites},
        {"sound_wav", SoundWav},
        {"sound_recipes", SoundRecipes},
        {"music_recipes", MusicRecipes},
        {"input_script", InputScriptText},
        {"user_level", UserLevelFile},
        {"editor_data", EditorSceneDataJson},
        {"editor_level", EditorUserLevel},
        {"analytics_lines", AnalyticsLines},
        {"leaderboard", LeaderboardFile},
        {"game_globals", GameGlobalsJson},
        {"main_menu", MainMenuJson},
    };
    return targets;
}

// Matches the whole name by content, case included; callers must handle null for an unknown one.
const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace tgfuzz
