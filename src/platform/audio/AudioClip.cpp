#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "platform/audio/AudioSynth.h"
#include "platform/storage/Assets.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

// A clip bigger than this (a chapter's music piece, tens of megabytes once made) is kept
// only while something holds it: a scene's source, a playing voice. When the last scene
// that plays it is gone, so is the piece; a later scene that names it makes it again.
// Shorter sounds stay for the whole run (a level's shots come back in every level).
constexpr size_t kAlwaysKeptBytes = size_t{1} << 20;

struct Cache {
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const AudioClip> kept;  // the short ones only
    };
    std::mutex mutex;
    std::unordered_map<std::string, Entry> clips;
    std::vector<std::weak_ptr<const AudioClip>> inLoadOrder;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

std::atomic<bool> g_synthesizeAhead{false};
std::atomic<size_t> g_sampleBytes{0};

bool SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// The sound worker: one thread that makes preset samples, shortest first, in the order they
// were asked for among equals, and gives the memory of long pieces back to the system.
// Made on first use; at the program's end it finishes the clip at hand and stops.
std::atomic<bool> g_workerGone{false};

struct SynthWorker {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::shared_ptr<const AudioClip>> queue;
    bool busy = false;
    bool stop = false;
    bool trim = false;
    std::thread thread;

    static SynthWorker& Get() {
        static SynthWorker w;
        return w;
    }
    void Queue(std::shared_ptr<const AudioClip> clip) {
        if (!clip || clip->SamplesReady()) return;
#ifdef RAILSHOT_NO_THREADS
        // A build without threads (the browser) makes it at once, on the caller's thread.
        clip->MakeSamples();
        return;
#endif
        std::lock_guard lock(mutex);
        Start();
        // Short effects first: a shot or a hit is heard at once, while a long music piece
        // (a few hundred milliseconds to make) starts quiet for a moment instead of holding
        // every effect queued behind it.
        auto at = std::find_if(queue.begin(), queue.end(),
                               [&](const auto& q) { return q->Frames() > clip->Frames(); });
        queue.insert(at, std::move(clip));
        wake.notify_one();
    }
    // A long piece was made or let go. Making one takes several times its size for a moment
    // (the band's notes, the room's send), and a piece of less than the allocator's largest
    // mapping goes back to its heap, not to the system: without a trim a campaign would keep
    // the high-water mark of every piece it played. The worker trims once it is idle, off
    // the game thread.
    static void TrimSoon() {
#if defined(__GLIBC__) && !defined(RAILSHOT_NO_THREADS)
        if (g_workerGone.load()) return;  // the program is ending
        SynthWorker& w = Get();
        std::lock_guard lock(w.mutex);
        if (w.stop) return;
        w.Start();
        w.trim = true;
        w.wake.notify_one();
#endif
    }
    void Start() {
        if (thread.joinable()) return;
#if defined(__GLIBC__)
        // Blocks of a megabyte and more (a piece's samples, the band's buffers) are mapped
        // and unmapped on their own. By default the allocator raises that bar to the largest
        // block freed so far (up to 32 MB), after which a piece let go stays in the heap.
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kAlwaysKeptBytes));
#endif
        thread = std::thread([this] { Run(); });
    }
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty() || trim; });
            if (stop) return;
            busy = true;
            if (queue.empty()) {
                trim = false;
                lock.unlock();
#if defined(__GLIBC__)
                malloc_trim(0);
#endif
            } else {
                std::shared_ptr<const AudioClip> clip = std::move(queue.front());
                queue.pop_front();
                lock.unlock();
                // A clip only the queue still holds (the cache let it go) is not wanted.
                if (clip.use_count() > 1) clip->MakeSamples();
                clip.reset();
            }
            lock.lock();
            busy = false;
            if (queue.empty() && !trim) idle.notify_all();
        }
    }
    void WaitIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return queue.empty() && !busy && !trim; });
    }
    ~SynthWorker() {
        g_workerGone.store(true);
        {
            std::lock_guard lock(mutex);
            stop = true;
            queue.clear();
            trim = false;
        }
        wake.notify_all();
        idle.notify_all();
        if (thread.joinable()) thread.join();
    }
};

std::shared_ptr<AudioClip> AudioClip::FromPreset(std::string name, const audio_synth::Preset& p) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = p.channels;
    clip->frequency_ = audio_synth::kRate;
    clip->frames_ = static_cast<int>(p.frames);
    clip->preset_ = &p;
    clip->ready_.store(false, std::memory_order_release);
    return clip;
}

void AudioClip::MakeSamples() const {
    std::call_once(made_, [this] {
        if (preset_) {
            samples_ = audio_synth::Synthesize(*preset_);
            // The clip's length was given before it was made: it is kept.
            samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0.f);
            g_sampleBytes += SampleBytes();
            if (SampleBytes() > kAlwaysKeptBytes) SynthWorker::TrimSoon();
        }
        ready_.store(true, std::memory_order_release);
    });
}

size_t AudioClip::SampleBytes() const {
    return static_cast<size_t>(frames_) * static_cast<size_t>(channels_) * sizeof(float);
}

AudioClip::~AudioClip() {
    if (!ready_.load(std::memory_order_acquire)) return;
    g_sampleBytes -= samples_.size() * sizeof(float);
    // A made preset's memory came from the worker's making; a clip made from given samples
    // leaves the allocator alone.
    if (preset_ && samples_.size() * sizeof(float) > kAlwaysKeptBytes) SynthWorker::TrimSoon();
}

size_t AudioClip::SampleBytesInMemory() {
    return g_sampleBytes.load();
}

const std::vector<float>& AudioClip::Samples() const {
    if (!ready_.load(std::memory_order_acquire)) MakeSamples();
    return samples_;
}

void AudioClip::SynthesizeAhead(bool on) {
    if (!on) {
        g_synthesizeAhead.store(false);
        return;
    }
    if (g_synthesizeAhead.exchange(true)) return;
    std::vector<std::shared_ptr<const AudioClip>> loaded;
    {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        for (const auto& weak : cache.inLoadOrder)
            if (auto clip = weak.lock()) loaded.push_back(std::move(clip));
    }
    for (auto& clip : loaded) SynthWorker::Get().Queue(clip);
}

bool AudioClip::SynthesizingAhead() {
    return g_synthesizeAhead.load();
}

void AudioClip::WaitForSynthesis() {
    SynthWorker::Get().WaitIdle();
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples, std::string* error) {
    if (channels != 1 && channels != 2) {
        SetError(error, name + ": " + std::to_string(channels) + " channels (1 or 2 expected)");
        return nullptr;
    }
    if (frequency < 1000 || frequency > 192000) {
        SetError(error, name + ": sample rate " + std::to_string(frequency) +
                            " Hz (1000 to 192000 expected)");
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0 ||
        samples.size() / static_cast<size_t>(channels) > 0x7FFFFFFFu) {
        SetError(error, name + ": the samples are not a whole number of frames");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->samples_ = std::move(samples);
    g_sampleBytes += clip->samples_.size() * sizeof(float);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes,
                                              std::string* error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        SetError(error, name + ": not a WAV file (no RIFF/WAVE header)");
        return nullptr;
    }
    bool haveFormat = false;
    int channels = 0, rate = 0, bits = 0;
    const unsigned char* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        const size_t chunkSize = Le32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available) {
                SetError(error, name + ": damaged format chunk");
                return nullptr;
            }
            uint16_t format = Le16(data + body);
            channels = Le16(data + body + 2);
            rate = static_cast<int>(Le32(data + body + 4));
            bits = Le16(data + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
            if (format == 0xFFFE && chunkSize >= 40) format = Le16(data + body + 24);
            if (format != 1) {
                SetError(error, name + ": compressed or floating-point WAV (format " +
                                    std::to_string(format) + "); 16-bit PCM expected");
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data + body;
            // A truncated file keeps what it has (some writers leave the size unset).
            pcmBytes = std::min(chunkSize, available);
            if (haveFormat) break;
        }
        if (chunkSize > available) break;
        pos = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat) {
        SetError(error, name + ": no format chunk");
        return nullptr;
    }
    if (bits != 16) {
        SetError(error, name + ": " + std::to_string(bits) + "-bit samples; 16-bit PCM expected");
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        SetError(error,
                 name + ": " + std::to_string(channels) + " channels (mono or stereo expected)");
        return nullptr;
    }
    if (!pcm) {
        SetError(error, name + ": no data chunk");
        return nullptr;
    }
    const size_t frameBytes = static_cast<size_t>(channels) * 2;
    const size_t frames = pcmBytes / frameBytes;
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<int16_t>(Le16(pcm + i * 2))) / 32768.f;
    return Create(std::move(name), channels, rate, std::move(samples), error);
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, path + ": cannot open the file");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    // Reasons name the file; the clip is named after it without folder and extension.
    auto clip = FromWav(path, bytes, error);
    if (clip) clip->name_ = std::filesystem::path(path).stem().string();
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name, std::string* error) {
    if (name.empty()) {
        SetError(error, "an empty audio clip name");
        return nullptr;
    }
    Cache& cache = TheCache();
    const std::string key(name);
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.clips.find(key);
        if (it != cache.clips.end())
            if (auto clip = it->second.clip.lock()) return clip;
    }
    std::shared_ptr<AudioClip> clip;
    std::error_code ec;
    const std::string file = Assets::Path("audio/" + key + (EndsWith(key, ".wav") ? "" : ".wav"));
    if (std::filesystem::is_regular_file(file, ec)) {
        clip = FromWavFile(file, error);
        if (!clip) return nullptr;
    } else if (const audio_synth::Preset* preset = audio_synth::FindPreset(key)) {
        clip = FromPreset(key, *preset);
    }
    if (!clip) {
        SetError(error,
                 "unknown audio clip '" + key + "' (no " + file + " and no preset of that name)");
        return nullptr;
    }
    std::shared_ptr<const AudioClip> loaded;
    {
        std::lock_guard lock(cache.mutex);
        Cache::Entry& entry = cache.clips[key];
        // Another thread may have loaded it meanwhile: the first one stays.
        loaded = entry.clip.lock();
        if (!loaded) {
            loaded = std::move(clip);
            entry.clip = loaded;
            entry.kept = loaded->SampleBytes() <= kAlwaysKeptBytes ? loaded : nullptr;
            std::erase_if(cache.inLoadOrder, [](const auto& w) { return w.expired(); });
            cache.inLoadOrder.push_back(loaded);
        }
    }
    if (g_synthesizeAhead.load()) SynthWorker::Get().Queue(loaded);
    return loaded;
}

const std::vector<std::string>& AudioClip::Presets() {
    return audio_synth::PresetNames();
}

bool AudioClip::IsPreset(std::string_view name) {
    return audio_synth::FindPreset(name) != nullptr;
}

void AudioClip::ClearCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.clips.clear();
    cache.inLoadOrder.clear();
}

bool FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Fail(Expected());
    std::string error;
    out = AudioClip::Load(j.get<std::string>(), &error);
    if (!out) return ctx.Fail("a known audio clip: " + error);
    return true;
}

}  // namespace platform
