/*
 * Finds sounds by name, makes their samples and starts them as voices of one shared mixer.
 * AudioClips::Get caches each name's clip, taken from a recipe in sounds.json or else from a WAV
 * file; a recipe is rendered only when Prepare first needs its samples. AudioSource and
 * PlayInterface turn a clip and their settings into a voice, then report the play to an optional
 * listener. The clip cache, each recipe and the listener have their own mutex, so that slow
 * rendering and listener calls run outside the cache and listener locks.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "sound/Synth.h"

namespace eng {

// A clip's recipe and the rate it renders at; rendered at most once.
struct ClipRecipe {
    snd::Clip clip;
    int sampleRate;
    std::mutex mutex;
    // Atomic because Prepare and IsPrepared read it without taking the mutex.
    std::atomic<bool> done = false;
    bool silent = false;  // its samples are silence of its length, made while nobody heard
};

namespace {
std::atomic<bool> heard = true;
}  // namespace

// Checks done twice: once without the lock for the common case, and again under it, since another
// thread may have rendered the clip while this one waited. A clip without a recipe, such as one
// read from a WAV file, has its samples already.
void AudioClip::Prepare() const {
    if (!recipe || recipe->done) return;
    std::lock_guard lock(recipe->mutex);
    if (recipe->done) return;
    if (!heard) {
        // Moving a voice on needs its length only.
        if (!recipe->silent) samples.assign(snd::renderedLength(recipe->clip, recipe->sampleRate), 0.f);
        // done stays false here, so the first Prepare after sound is heard again replaces the
        // silence with the real samples. Until then this flag spares further calls from filling
        // the buffer again.
        recipe->silent = true;
        return;
    }
    try {
        const std::vector<int16_t> pcm = snd::render(recipe->clip, recipe->sampleRate);
        // As a 16-bit file of the same samples would read: the tool's export, exactly.
        std::vector<float> out(pcm.size());
        // Dividing by 32768 maps the 16-bit range to -1 up to just under 1: 16384 becomes 0.5 and
        // -32768 becomes -1.
        for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.f;
        samples = std::move(out);
    } catch (const std::exception& e) {
        samples.clear();
        Log::Error("sound " + name + ": " + e.what());
    }
    // Set last, so a thread that sees it true without the lock finds the samples complete. A
    // failed render sets it too: the clip stays empty and the error is logged once.
    recipe->done = true;
}

// Silence made while unheard does not count as prepared, so PrepareNext still picks such a clip.
bool AudioClip::IsPrepared() const { return !recipe || recipe->done; }

// In seconds: 22050 samples at a rate of 44100 give 0.5. The first call on a recipe clip may have
// to render it, and a clip whose render failed has length 0.
double AudioClip::Length() const {
    Prepare();
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0;
}

namespace {

// Little-endian, lowest byte first: 44 AC 00 00 in hex reads as 44100. Each char goes through
// uint8_t because a signed char of 0x80 or more would spread its sign over the higher bits. The
// caller makes sure that four bytes exist at this offset.
uint32_t ReadU32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t ReadU16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The mutex guards all the other fields. An entry in clips may be null, which records a name that
// could not be loaded.
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, ClipPtr> clips;
    bool bookRead = false;
    std::map<std::string, snd::Clip> recipes;
    int sampleRate = 44100;
};

// The recipes of sounds.json, read once; a malformed file is reported and gives none.
void ReadRecipes(ClipCache& cache) {
    if (cache.bookRead) return;
    // Set before the read, so a missing or malformed book is not tried again until Clear.
    cache.bookRead = true;
    const auto text = Files::ReadAsset("sounds.json");
    if (!text) return;
    try {
        snd::SoundBook book = snd::parseSoundBook(nlohmann::json::parse(*text));
        cache.sampleRate = book.sampleRate;
        // emplace keeps the first recipe when a name occurs twice.
        for (snd::Clip& c : book.clips) cache.recipes.emplace(c.name, std::move(c));
    } catch (const std::exception& e) {
        Log::Error(std::string("malformed sound recipes sounds.json: ") + e.what());
    }
}

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

struct ListenerState {
    std::mutex mutex;
    std::function<void(const PlayedSound&)> listener;
};

ListenerState& Listener() {
    static ListenerState state;
    return state;
}

}  // namespace

// Walks the chunks after the 12-byte header, skips unknown ones and returns at the first data
// chunk, mixed down to mono. A data chunk before the format, a chunk running past the end or an
// unsupported format gives nullopt.
std::optional<AudioClip> AudioClips::ParseWav(const std::string& bytes, const std::string& name) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    int channels = 0, bits = 0, rate = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the text, so this subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16) return std::nullopt;
            const uint16_t format = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            rate = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
            // Rates far outside what any sound card plays are a damaged header.
            if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 ||
                rate > 192000)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            // The format checks leave 1 to 4 bytes here, so the division below never meets zero.
            // For 16-bit stereo it is 4, and a chunk of 10 bytes gives 2 frames with the last 2
            // bytes ignored.
            const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            const size_t frames = size / frameBytes;
            AudioClip clip;
            clip.name = name;
            clip.sampleRate = rate;
            clip.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                // 8-bit samples are unsigned around 128, so 128 is silence and 0 is -1; 16-bit
                // samples are signed.
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const size_t p = body + f * frameBytes + static_cast<size_t>(c) * static_cast<size_t>(bits / 8);
                    if (bits == 8)
                        sum += (static_cast<float>(static_cast<uint8_t>(bytes[p])) - 128.f) / 128.f;
                    else
                        sum += static_cast<float>(static_cast<int16_t>(ReadU16(bytes, p))) / 32768.f;
                }
                // The average, not the sum, keeps a stereo frame within the range of one channel.
                clip.samples[f] = sum / static_cast<float>(channels);
            }
            return clip;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

// A recipe wins over a WAV file of the same name and is only wrapped here, not rendered. The
// result is null when neither yields a clip, so callers must check it.
ClipPtr AudioClips::Get(const std::string& name) {
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
    ReadRecipes(cache);
    ClipPtr result;
    const std::string path = "sfx/" + name + ".wav";
    if (auto recipe = cache.recipes.find(name); recipe != cache.recipes.end()) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = cache.sampleRate;
        clip->bus = recipe->second.bus == snd::Bus::Music ? SoundBus::Music : SoundBus::Effects;
        clip->recipe = std::make_shared<ClipRecipe>();
        clip->recipe->clip = recipe->second;
        clip->recipe->sampleRate = cache.sampleRate;
        result = std::move(clip);
    } else if (auto bytes = Files::ReadAsset(path)) {
        if (auto clip = ParseWav(*bytes, name))
            result = std::make_shared<const AudioClip>(std::move(*clip));
        else
            Log::Error("malformed sound file " + path);
    } else {
        Log::Error("missing sound file " + path);
    }
    cache.clips[name] = result;  // a missing clip is reported once, not at every play
    return result;
}

// Prepares at most one clip per call, the first unprepared one in name order, and returns false
// when none is left. The shared pointer keeps that clip alive even if Clear empties the cache
// meanwhile.
bool AudioClips::PrepareNext() {
    ClipPtr next;
    {
        std::lock_guard lock(Cache().mutex);
        for (const auto& [name, clip] : Cache().clips)
            if (clip && !clip->IsPrepared()) {
                next = clip;
                break;
            }
    }
    if (!next) return false;
    next->Prepare();  // outside the lock: a play on another thread may ask for a clip meanwhile
    return true;
}

// Takes effect at the next Prepare; samples already rendered stay as they are.
void AudioClips::SetHeard(bool isHeard) { heard = isHeard; }

// Clips still held elsewhere live on through their shared pointers. The next Get reads the recipes
// again and builds a new clip.
void AudioClips::Clear() {
    std::lock_guard lock(Cache().mutex);
    Cache().clips.clear();
    Cache().recipes.clear();
    Cache().bookRead = false;
}

Mixer& Audio::GetMixer() {
    static Mixer mixer;
    return mixer;
}

void Audio::PlayInterface(const ClipPtr& clip, float volume, bool ducksMusic) {
    if (!clip) return;
    VoiceSettings settings{volume, 1, false, SoundGroup::Interface, clip->bus};
    settings.ducksMusic = ducksMusic;
    settings.priority = Mixer::kAlwaysHeard;
    GetMixer().StartVoice(kInterfaceOwner, clip, settings);
    ReportPlayed({clip->name, volume, 1, false, Time::fixedStepCount});
}

void Audio::SetPlayListener(std::function<void(const PlayedSound&)> listener) {
    std::lock_guard lock(Listener().mutex);
    Listener().listener = std::move(listener);
}

void Audio::ReportPlayed(const PlayedSound& s) {
    std::function<void(const PlayedSound&)> listener;
    {
        std::lock_guard lock(Listener().mutex);
        // Copied so that the call below runs without the lock; a listener that plays a sound or
        // sets another listener would otherwise deadlock on this mutex.
        listener = Listener().listener;
    }
    if (listener) listener(s);
}

void AudioSource::SetVolume(float v) {
    _volume = v;
    UpdateOwnSound();
}

void AudioSource::SetPitch(float p) {
    _pitch = p;
    UpdateOwnSound();
}

void AudioSource::SetLoop(bool l) {
    _loop = l;
    UpdateOwnSound();
}

// Reaches only the voice started by Play. One-shots keep the volume and pitch they started with.
void AudioSource::UpdateOwnSound() const { Audio::GetMixer().SetVoice(_ownVoice, _volume, _pitch, _loop); }

// Restarts the source's own sound, since the previous own voice is stopped first. A source with an
// owner must be active and enabled, while one without an owner may always play.
void AudioSource::Play() {
    if (!clip || (HasOwner() && !IsActiveAndEnabled())) return;
    Mixer& mixer = Audio::GetMixer();
    mixer.StopVoice(_ownVoice);
    VoiceSettings settings{_volume, _pitch, _loop, group, clip->bus};
    settings.priority = priority;
    _ownVoice = mixer.StartVoice(Owner(), clip, settings);
    Audio::ReportPlayed({clip->name, _volume, _pitch, _loop, Time::fixedStepCount});
}

void AudioSource::PlayOneShot(ClipPtr c) { PlayOneShot(std::move(c), _volume, _pitch); }

// Keeps no voice handle and stops nothing, so one-shots can overlap each other and the sound of
// Play.
void AudioSource::PlayOneShot(ClipPtr c, float volume, float pitch) {
    if (!c || (HasOwner() && !IsActiveAndEnabled())) return;
    VoiceSettings settings{volume, pitch, false, group, c->bus};
    settings.priority = priority;
    Audio::GetMixer().StartVoice(Owner(), c, settings);
    Audio::ReportPlayed({c->name, volume, pitch, false, Time::fixedStepCount});
}

// Goes by owner rather than by _ownVoice, because one-shots leave no handle to stop them with.
void AudioSource::Stop() { Audio::GetMixer().StopOwner(Owner()); }

bool AudioSource::IsPlaying() const { return Audio::GetMixer().IsOwnerPlaying(Owner()); }

// Despite the flag's name, the sound begins in Start, not in Awake.
void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }
AudioSource::~AudioSource() { Stop(); }

}  // namespace eng
