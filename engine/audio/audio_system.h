#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"

namespace eng {

class Application;
class AudioClip;
class AudioListener;
class AudioSource;
class Time;

enum class AudioBackend {
    Device,   // the system's default sound device; silent when there is none
    Loopback, // a device that renders into memory as frames pass (tests, recordings)
    Silent,   // no sound at all; sources still play and end on time
};

// Plays audio sources through OpenAL Soft. Sources share a fixed set of voices: a source's clip
// takes one, and every one-shot takes another, so one-shots on one source overlap. Audio runs on
// real time; the application's global audio pause pauses every voice.
class AudioSystem final : public EngineSystem {
public:
    // A headless engine mixes into memory (Loopback) unless told otherwise.
    AudioSystem(const Time& time, const Application& app, bool headless = false);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The backend of engines made from now on. SN_AUDIO=device, loopback or silent in the
    // environment chooses it too (the call wins).
    static void setBackend(AudioBackend backend);

    AudioBackend backend() const { return backend_; }
    // The system's device opens on a worker thread; this waits for it and takes it (or goes
    // silent), as the first frame after it opened does anyway. For tests.
    void waitForDevice();

    void lateUpdate() override; // voices follow their sources and the listener; ended ones are freed
    void endFrame() override;   // the loopback device renders the frame's share of the mix

    // Rendered loopback output, interleaved stereo floats, kept while capturing (up to maxSeconds).
    void startCapture(float maxSeconds = 10);
    void stopCapture() { capturing_ = false; }
    std::span<const float> captured() const { return {capture_.data(), capture_.size()}; }

    struct VoiceId {
        int index = -1;
        std::uint32_t generation = 0;
    };
    static constexpr int kVoices = 64;

    // Starts a clip on a free voice for the source; an invalid id when none is free.
    VoiceId start(AudioSource& owner, std::shared_ptr<AudioClip> clip, float gainScale, bool oneShot);
    void stop(VoiceId id);
    void setPaused(VoiceId id, bool paused);
    bool isPlaying(VoiceId id) const;
    // Stops the source's clip and its one-shots.
    void stopAll(const AudioSource& owner);
    int playingVoices() const;
    // Told of every clip that starts, with its source: how a test hears which sound a rule chose.
    using StartWatcher = std::function<void(const AudioSource& source, const AudioClip& clip)>;
    void setStartWatcher(StartWatcher watcher) { startWatcher_ = std::move(watcher); }

    void setListener(AudioListener* listener);
    void clearListener(AudioListener* listener);

private:
    struct Voice {
        unsigned source = 0; // the OpenAL source; 0 without a device
        bool inUse = false;
        bool oneShot = false;
        bool paused = false; // by its source
        std::uint32_t generation = 1;
        float gainScale = 1;
        double playhead = 0; // seconds, kept for the silent backend
        Ref<AudioSource> owner;
        std::shared_ptr<AudioClip> clip;
    };

    struct OpenedDevice {
        void* device = nullptr;  // ALCdevice
        void* context = nullptr; // ALCcontext, not current yet
        int rate = 0;
    };
    static OpenedDevice openSystemDevice(); // on any thread
    static OpenedDevice openLoopbackDevice();
    static void closeOpened(OpenedDevice opened);
    // Makes an opened device the one played through; false (and closed) when it cannot be.
    bool adopt(OpenedDevice opened);
    // Takes the system's device once the worker has opened it (or found none).
    void takeOpenedDevice();
    void closeDevice();
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void release(Voice& v);
    void sync(Voice& v, const AudioSource& owner);
    unsigned bufferFor(const AudioClip& clip);
    bool alive() const { return device_ != nullptr; }

    const Time& time_;
    const Application& app_;
    AudioBackend backend_ = AudioBackend::Silent;
    std::uint32_t serial_;
    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    int sampleRate_ = 44100;
    std::future<OpenedDevice> opening_; // the system's device, while it opens
    std::vector<Voice> voices_;
    std::vector<unsigned> buffers_; // made for clips, deleted with the device
    Ref<AudioListener> listener_;
    bool globallyPaused_ = false;
    bool warnedFull_ = false;
    StartWatcher startWatcher_;

    std::vector<float> scratch_;
    double renderCarry_ = 0;
    bool capturing_ = false;
    std::vector<float> capture_;
    std::size_t captureLimit_ = 0;
};

} // namespace eng
