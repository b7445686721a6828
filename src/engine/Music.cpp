#include "engine/Music.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "sound/SongPlayer.h"

namespace eng {
namespace {

// A song streamed to the mixer; the player is made at the rate the device first asks for.
class SongStream : public AudioStream {
public:
    explicit SongStream(std::shared_ptr<const snd::Song> song) : _song(std::move(song)) {}
    bool Render(float* out, size_t frames, int rate) override { return Player(rate).Render(out, frames); }
    bool Skip(size_t frames, int rate) override { return Player(rate).Skip(frames); }

private:
    snd::SongPlayer& Player(int rate) {
        if (!_player || _player->SampleRate() != rate) _player = std::make_unique<snd::SongPlayer>(_song, rate);
        return *_player;
    }
    std::shared_ptr<const snd::Song> _song;
    std::unique_ptr<snd::SongPlayer> _player;
};

struct State {
    bool read = false;
    std::map<std::string, std::shared_ptr<const snd::Song>> songs;
    std::set<std::string> reported;
    std::string playing[2];
    int voice[2] = {-1, -1};
};

State& Get() {
    static State state;
    return state;
}

std::shared_ptr<const snd::Song> Find(const std::string& name) {
    State& s = Get();
    if (!s.read) {
        s.read = true;
        if (const auto text = Files::ReadAsset("music.json")) {
            try {
                for (snd::Song& song : snd::parseSongBook(nlohmann::json::parse(*text)).songs) {
                    const std::string key = song.name;
                    s.songs[key] = std::make_shared<const snd::Song>(std::move(song));
                }
            } catch (const std::exception& e) {
                Log::Error(std::string("malformed music recipes music.json: ") + e.what());
            }
        }
    }
    if (auto it = s.songs.find(name); it != s.songs.end()) return it->second;
    if (s.reported.insert(name).second) Log::Error("no music named " + name);
    return nullptr;
}

size_t Index(Music::Layer layer) { return layer == Music::Layer::Track ? 0 : 1; }

}  // namespace

void Music::Play(Layer layer, const std::string& name, float fadeSeconds) {
    State& s = Get();
    const size_t i = Index(layer);
    if (s.playing[i] == name && Audio::GetMixer().IsVoicePlaying(s.voice[i])) return;
    Stop(layer, fadeSeconds);
    const auto song = Find(name);
    if (!song) return;
    VoiceSettings settings;
    settings.group = SoundGroup::World;
    settings.bus = SoundBus::Music;
    settings.fadeInSeconds = fadeSeconds;
    settings.priority = Mixer::kAlwaysHeard;
    s.voice[i] = Audio::GetMixer().StartStream(kOwner, std::make_shared<SongStream>(song), settings);
    s.playing[i] = name;
}

void Music::Stop(Layer layer, float fadeSeconds) {
    State& s = Get();
    const size_t i = Index(layer);
    if (s.voice[i] >= 0) Audio::GetMixer().StopVoice(s.voice[i], fadeSeconds);
    s.voice[i] = -1;
    s.playing[i].clear();
}

const std::string& Music::Playing(Layer layer) { return Get().playing[Index(layer)]; }

bool Music::IsAudible() {
    const State& s = Get();
    const Mixer& mixer = Audio::GetMixer();
    const bool playing = mixer.IsVoicePlaying(s.voice[0]) || mixer.IsVoicePlaying(s.voice[1]);
    return playing && !mixer.IsGroupPaused(SoundGroup::World) && mixer.BusVolume(SoundBus::Music) > 0;
}

void Music::Reset() {
    State& s = Get();
    Audio::GetMixer().StopOwner(kOwner);
    s = State{};
}

}  // namespace eng
