/*
 * Keeps a fixed set of buffers circulating through one OpenAL source. Open fills and queues them
 * all; after that each Pump takes back the played ones, has Fill render the callback's floats into
 * mix_ and convert them to pcm_, and queues them again. A non-null device_ marks the output as
 * open, and Pump, Close and SetSuspended test it. Suspending halts the page's audio context and
 * leaves the queue as it is.
 */
#include "app/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Emscripten's OpenAL keeps its Web Audio context in AL.currentCtx.
// clang-format off
EM_JS(void, SetAudioContextRunning, (int running), {
    if (typeof AL == 'undefined' || !AL.currentCtx) return;
    var ctx = AL.currentCtx.audioCtx;
    if (running&& ctx.state == 'suspended') ctx.resume();
    if (!running&& ctx.state == 'running') ctx.suspend();
});
// clang-format on

}  // namespace

WebAudio::~WebAudio() {
    Close();
}

bool WebAudio::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no sound in this browser";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "cannot start the browser's sound";
        return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // A rate outside 8000 to 192000, such as the 0 left by a failed query, becomes 48000.
    sampleRate_ = rate >= 8000 && rate <= 192000 ? rate : 48000;
    device_ = device;
    context_ = context;
    alGenSources(1, &source_id_);
    alGenBuffers(kBuffers, buffers_);
    mix_.assign(static_cast<size_t>(kBufferFrames) * 2, 0.f);
    pcm_.assign(mix_.size(), 0);
    // Without a source these start as silence, which still keeps the queue moving until one is
    // set.
    for (unsigned b : buffers_) {
        Fill(b);
        alSourceQueueBuffers(source_id_, 1, &b);
    }
    alSourcePlay(source_id_);
    return true;
}

void WebAudio::Close() {
    if (!device_) return;
    // OpenAL refuses to delete buffers still attached to a source, so the source goes first.
    alSourceStop(source_id_);
    alDeleteSources(1, &source_id_);
    alDeleteBuffers(kBuffers, buffers_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    device_ = context_ = nullptr;
    source_ = nullptr;
}

void WebAudio::Fill(unsigned buffer) {
    std::fill(mix_.begin(), mix_.end(), 0.f);
    if (source_) source_(mix_.data(), kBufferFrames, sampleRate_);
    // Clamping keeps loud mixes inside 16 bits: 1.5 becomes 32767, where 1.5 * 32767 would not
    // fit.
    for (size_t i = 0; i < mix_.size(); ++i)
        pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.f, 1.f) * 32767.f));
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(),
                 static_cast<ALsizei>(pcm_.size() * sizeof(int16_t)), sampleRate_);
}

void WebAudio::Pump() {
    if (!device_ || suspended_) return;
    ALint processed = 0;
    alGetSourcei(source_id_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint b = 0;
        // A buffer must leave the queue before it can take new data; taking the oldest first keeps
        // the order.
        alSourceUnqueueBuffers(source_id_, 1, &b);
        Fill(b);
        alSourceQueueBuffers(source_id_, 1, &b);
    }
    // A frame that came too late let the queue run dry: start it again.
    ALint state = 0;
    alGetSourcei(source_id_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_id_);
}

void WebAudio::SetSuspended(bool suspended) {
    suspended_ = suspended;
    if (device_) SetAudioContextRunning(suspended ? 0 : 1);
}

void WebAudio::ResumeOnGesture() {
    SetAudioContextRunning(1);
}

}  // namespace app
