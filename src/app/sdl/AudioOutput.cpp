/*
 * Opens the default sound device and feeds it from a replaceable source. SDL calls Callback on its
 * own thread, so SetSource swaps source_ under the device lock. Open and Close do nothing when
 * repeated.
 */
#include "app/sdl/AudioOutput.h"

#include <cstring>

#include <SDL.h>

namespace app {

AudioOutput::~AudioOutput() {
    Close();
}

bool AudioOutput::Open(std::string* error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may pick its own rate; it is stored before unpausing because Callback reads it.
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::SetSource(Source source) {
    // Without a device no callback runs, so no lock is needed; a source set now plays after Open.
    if (!device_) {
        source_ = std::move(source);
        return;
    }
    SDL_LockAudioDevice(device_);
    source_.swap(source);
    SDL_UnlockAudioDevice(device_);
    // The old source is released here, outside the lock.
}

void AudioOutput::Callback(void* userdata, uint8_t* stream, int bytes) {
    auto* self = static_cast<AudioOutput*>(userdata);
    std::memset(stream, 0, static_cast<size_t>(bytes));
    if (!self->source_) return;
    // Two floats make an 8-byte frame: 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    self->source_(reinterpret_cast<float*>(stream), frames, self->sampleRate_);
}

}  // namespace app
