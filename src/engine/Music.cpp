#include "engine/Music.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "sound/SongPlayer.h"

namespace eng {
namespace {

// The songs of "music.json", read the first time a song must sound: a voice that is only moved
// on (no device, nothing recording) never needs them, so the headless tools never read them.
// Any thread: the device's asks while it mixes.
class Book {
public:
    std::shared_ptr<const snd::Song> Find(const std::string& name) {
        std::lock_guard lock(_mutex);
        Read();
        if (auto it = _songs.find(name); it != _songs.end()) return it->second;
        if (_reported.insert(name).second) Log::Error("no music named " + name);
        return nullptr;
    }
    bool IsRead() const {
        std::lock_guard lock(_mutex);
        return _read;
    }
    void ReadNow() {
        std::lock_guard lock(_mutex);
        Read();
    }

private:
    void Read() {
        if (_read) return;
        _read = true;
        const auto text = Files::ReadAsset("music.json");
        if (!text) return;
        try {
            for (snd::Song& song : snd::parseSongBook(nlohmann::json::parse(*text)).songs) {
                const std::string key = song.name;
                _songs[key] = std::make_shared<const snd::Song>(std::move(song));
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("malformed music recipes music.json: ") + e.what());
        }
    }

    mutable std::mutex _mutex;
    bool _read = false;
    std::map<std::string, std::shared_ptr<const snd::Song>> _songs;
    std::set<std::string> _reported;
};

// A song streamed to the mixer; the player is made at the rate the device first asks for.
// Until somebody hears it the song is not even looked up: the frames it moves on by are
// counted, and its player starts that far in.
class SongStream : public AudioStream {
public:
    SongStream(std::shared_ptr<Book> book, std::string name) : _book(std::move(book)), _name(std::move(name)) {}

    bool Render(float* out, size_t frames, int rate) override {
        if (!PlayerAt(rate)) {
            std::fill(out, out + frames, 0.f);
            return false;
        }
        return _player->Render(out, frames);
    }

    bool Skip(size_t frames, int rate) override {
        if (!_player && !_book->IsRead()) {
            if (_skippedRate != rate) _skipped = 0;
            _skippedRate = rate;
            _skipped += frames;
            return true;
        }
        return PlayerAt(rate) && _player->Skip(frames);
    }

private:
    // Null when the book has no such song.
    snd::SongPlayer* PlayerAt(int rate) {
        if (_player && _player->SampleRate() == rate) return _player.get();
        const auto song = _book->Find(_name);
        if (!song) return nullptr;
        _player = std::make_unique<snd::SongPlayer>(song, rate);
        if (_skipped > 0 && _skippedRate == rate) _player->Skip(_skipped);
        _skipped = 0;
        return _player.get();
    }

    std::shared_ptr<Book> _book;
    std::string _name;
    std::unique_ptr<snd::SongPlayer> _player;
    size_t _skipped = 0;  // frames moved on by before the player was made, at _skippedRate
    int _skippedRate = 0;
};

struct State {
    std::shared_ptr<Book> book = std::make_shared<Book>();
    std::string playing[2];
    int voice[2] = {-1, -1};
};

State& Get() {
    static State state;
    return state;
}

size_t Index(Music::Layer layer) { return layer == Music::Layer::Track ? 0 : 1; }

}  // namespace

void Music::Play(Layer layer, const std::string& name, float fadeSeconds) {
    State& s = Get();
    const size_t i = Index(layer);
    if (s.playing[i] == name && Audio::GetMixer().IsVoicePlaying(s.voice[i])) return;
    Stop(layer, fadeSeconds);
    VoiceSettings settings;
    settings.group = SoundGroup::World;
    settings.bus = SoundBus::Music;
    settings.fadeInSeconds = fadeSeconds;
    settings.priority = Mixer::kAlwaysHeard;
    s.voice[i] = Audio::GetMixer().StartStream(kOwner, std::make_shared<SongStream>(s.book, name), settings);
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

bool Music::PrepareNext() {
    State& s = Get();
    if (s.book->IsRead() || (s.voice[0] < 0 && s.voice[1] < 0)) return false;
    s.book->ReadNow();
    return true;
}

void Music::Reset() {
    State& s = Get();
    Audio::GetMixer().StopOwner(kOwner);
    s = State{};
}

}  // namespace eng
