/*
 * Plays clips through a fixed pool of voices that outlive the sounds in them: start() claims a
 * free slot, lateUpdate() refreshes it from its owner each frame, and release() frees it once the
 * sound ends, is stopped or loses its owner. With a device open, OpenAL decides when a sound has
 * ended; without one, a playhead counted in real time does. The system device opens on a worker
 * thread and is adopted by a later lateUpdate(), which hands the running voices over at their
 * playheads. On the loopback backend endFrame() must also run, because mixing there advances only
 * when samples are pulled.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace eng {
namespace {

std::optional<AudioBackend> g_backend;
// Gives each AudioSystem its own number, so that a buffer cached on a clip is looked up only by
// the system that made it.
std::uint32_t g_nextSerial = 1;
constexpr int kLoopbackRate = 44100;
constexpr const char* kNoDevice = "Audio: no sound device could be opened; the game runs silent.";

// The initialiser of this constant does the registering, before any engine asks for its systems;
// the value itself is not read.
[[maybe_unused]] const bool g_registered =
    SystemRegistry::add(SystemOrder::Audio, [](Engine& e) -> std::unique_ptr<EngineSystem> {
        return std::make_unique<AudioSystem>(e.time(), e.app(), e.config().headless);
    });

// The first answer wins: setBackend(), then SN_AUDIO, then the headless default. An unrecognised
// SN_AUDIO value falls through to the default.
AudioBackend chosenBackend(bool headless) {
    if (g_backend) return *g_backend;
    if (const char* env = std::getenv("SN_AUDIO")) {
        std::string_view v = env;
        if (v == "loopback") return AudioBackend::Loopback;
        if (v == "silent") return AudioBackend::Silent;
        if (v == "device") return AudioBackend::Device;
    }
    return headless ? AudioBackend::Loopback : AudioBackend::Device;
}

ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}

} // namespace

void AudioSystem::setBackend(AudioBackend backend) {
    g_backend = backend;
}
AudioSystem::AudioSystem(const Time& time, const Application& app, bool headless)
    : time_(time), app_(app), serial_(g_nextSerial++) {
    SystemSlot<AudioSystem>::take(this);
    // The voices must exist before adopt() runs, since it gives each of them an OpenAL source.
    voices_.resize(kVoices);
    switch (chosenBackend(headless)) {
    case AudioBackend::Device:
        // Reaching the system's sound device (through a sound server) can take a while: it opens on
        // a worker thread while the game loads. Voices started meanwhile play on silently (their
        // playheads move) and are heard from where they are once it is open.
        backend_ = AudioBackend::Device;
        opening_ = std::async(std::launch::async, openSystemDevice);
        break;
    case AudioBackend::Loopback:
        if (adopt(openLoopbackDevice()))
            backend_ = AudioBackend::Loopback;
        else
            Log::warning(kNoDevice);
        break;
    case AudioBackend::Silent:
        break;
    }
    // The largest frame (Time::kMaxDelta) fits in one render.
    scratch_.resize(std::size_t(std::ceil(sampleRate_ * Time::kMaxDelta)) * 2 + 16);
}

AudioSystem::~AudioSystem() {
    // get() blocks until the worker is done, so a device that was opened but never adopted is
    // still closed. closeDevice() handles the adopted one.
    if (opening_.valid()) closeOpened(opening_.get());
    closeDevice();
    SystemSlot<AudioSystem>::release(this);
}

AudioSystem::OpenedDevice AudioSystem::openSystemDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return {};
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return {};
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return {device, context, rate};
}

AudioSystem::OpenedDevice AudioSystem::openLoopbackDevice() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return {};
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return {};
    // Rendering later writes stereo floats at this rate into scratch_, so a device that cannot
    // deliver exactly that is given up.
    if (!alcIsRenderFormatSupportedSOFT(device, kLoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return {};
    }
    // Key and value pairs, ended by a single 0.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            kLoopbackRate,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        return {};
    }
    return {device, context, kLoopbackRate};
}

void AudioSystem::closeOpened(OpenedDevice opened) {
    if (opened.context) alcDestroyContext(static_cast<ALCcontext*>(opened.context));
    if (opened.device) alcCloseDevice(dev(opened.device));
}

// Takes ownership of the device and context whether or not it succeeds: on failure both are closed
// here, and the caller has nothing left to free.
bool AudioSystem::adopt(OpenedDevice opened) {
    if (!opened.device || !alcMakeContextCurrent(static_cast<ALCcontext*>(opened.context))) {
        closeOpened(opened);
        return false;
    }
    device_ = opened.device;
    context_ = opened.context;
    if (opened.rate > 0) sampleRate_ = opened.rate;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (Voice& v : voices_) {
        // Clears any earlier error, so the check below reports on alGenSources alone.
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break; // the device has fewer sources: use what it gave
        // The OpenAL listener is never moved. sync() works out positions relative to our listener
        // instead, and this flag makes OpenAL read them that way.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        v.source = s;
    }
    // Voices that played on silently while the device opened go on from where they are.
    for (Voice& v : voices_) {
        // Only voices started before the device was ready pass this test. They need a buffer and
        // settings before the offset is set and playback begins.
        if (!v.inUse || !v.source || !v.owner) continue;
        alSourcei(v.source, AL_BUFFER, ALint(bufferFor(*v.clip)));
        sync(v, *v.owner);
        alSourcef(v.source, AL_SEC_OFFSET, float(v.playhead));
        if (!v.paused && !globallyPaused_) alSourcePlay(v.source);
    }
    return true;
}

void AudioSystem::takeOpenedDevice() {
    using namespace std::chrono_literals;
    // A zero wait polls without blocking the frame. get() below leaves the future invalid, so the
    // result is taken once and later calls return here.
    if (!opening_.valid() || opening_.wait_for(0s) != std::future_status::ready) return;
    if (!adopt(opening_.get())) {
        // Voices in use are left alone: with no device, lateUpdate() goes on moving their
        // playheads.
        backend_ = AudioBackend::Silent;
        Log::warning(kNoDevice);
    }
}

void AudioSystem::waitForDevice() {
    if (opening_.valid()) opening_.wait();
    takeOpenedDevice();
}

void AudioSystem::closeDevice() {
    if (!device_) return;
    // The AL calls below act on the current context, so ours has to be current. The order matters
    // too: a buffer still attached to a source cannot be deleted, so sources go first, then
    // buffers, then the context, then the device.
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (Voice& v : voices_) {
        if (v.source) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        v = Voice{};
    }
    if (!buffers_.empty()) alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(dev(device_));
    device_ = context_ = nullptr;
}

// Uploads a clip on first use and remembers the buffer on the clip under this system's serial, so
// later voices share it. The buffers belong to buffers_ and last until the device closes, even if
// no voice plays the clip any more.
unsigned AudioSystem::bufferFor(const AudioClip& clip) {
    if (unsigned b = clip.deviceBuffer(serial_)) return b;
    const Pcm& pcm = clip.pcm();
    if (pcm.samples.empty()) return 0;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
    buffers_.push_back(b);
    clip.setDeviceBuffer(serial_, b);
    return b;
}

// An id is valid only while its generation matches. If voice 3 was started at generation 1 and
// then released, the slot moves to generation 2, and the old id {3, 1} finds nothing even when
// another sound has the slot. The default id has index -1 and never matches.
AudioSystem::Voice* AudioSystem::find(VoiceId id) {
    if (id.index < 0 || id.index >= int(voices_.size())) return nullptr;
    Voice& v = voices_[id.index];
    return v.inUse && v.generation == id.generation ? &v : nullptr;
}
const AudioSystem::Voice* AudioSystem::find(VoiceId id) const {
    return const_cast<AudioSystem*>(this)->find(id);
}

AudioSystem::VoiceId AudioSystem::start(AudioSource& owner, std::shared_ptr<AudioClip> clip, float gainScale,
                                        bool oneShot) {
    if (!clip || clip->pcm().samples.empty()) return {};
    // Runs before a voice is looked for, so the watcher also hears of a clip that is then dropped
    // because no voice is free.
    if (startWatcher_) startWatcher_(owner, *clip);
    int index = -1;
    // With a device open, a slot that got no OpenAL source is passed over, as it could not be
    // heard.
    for (int i = 0; i < int(voices_.size()); ++i)
        if (!voices_[i].inUse && (!alive() || voices_[i].source)) {
            index = i;
            break;
        }
    if (index < 0) {
        // Logged once for the life of the system, not for every dropped sound.
        if (!warnedFull_) Log::warning("Audio: every voice is busy; a sound was dropped.");
        warnedFull_ = true;
        return {};
    }
    Voice& v = voices_[index];
    v.inUse = true;
    v.oneShot = oneShot;
    v.paused = false;
    v.gainScale = gainScale;
    v.playhead = 0;
    v.owner = &owner;
    v.clip = std::move(clip);
    if (alive()) {
        alSourcei(v.source, AL_BUFFER, ALint(bufferFor(*v.clip)));
        sync(v, owner);
        // A reused source is still in the stopped state from release(). Rewinding puts it back to
        // initial; without that, a sound started during the global pause would look finished to
        // lateUpdate() and be freed unheard.
        alSourceRewind(v.source);
        if (!globallyPaused_) alSourcePlay(v.source);
    }
    return {index, v.generation};
}

void AudioSystem::release(Voice& v) {
    if (alive() && v.source) {
        // OpenAL refuses to change the buffer of a playing source, so it is stopped before the
        // buffer is detached.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    v.inUse = false;
    v.paused = false;
    v.owner = nullptr;
    v.clip.reset();
    // Makes every id handed out for the finished sound stale.
    ++v.generation;
}

void AudioSystem::stop(VoiceId id) {
    if (Voice* v = find(id)) release(*v);
}

void AudioSystem::setPaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    // During the global pause only the flag changes; lateUpdate() resumes unpaused voices when
    // that pause ends. Without a device the flag alone holds the playhead still.
    if (alive() && !globallyPaused_) paused ? alSourcePause(v->source) : alSourcePlay(v->source);
}

// Looks at the voice's own pause only, so a voice held by the global pause still counts as
// playing. playingVoices() counts the same way.
bool AudioSystem::isPlaying(VoiceId id) const {
    const Voice* v = find(id);
    return v && !v->paused;
}

void AudioSystem::stopAll(const AudioSource& owner) {
    for (Voice& v : voices_)
        if (v.inUse && v.owner.get() == &owner) release(v);
}

int AudioSystem::playingVoices() const {
    return int(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse && !v.paused; }));
}

void AudioSystem::setListener(AudioListener* listener) {
    listener_ = listener;
}
void AudioSystem::clearListener(AudioListener* listener) {
    // A listener that is no longer the current one must not clear the one that replaced it.
    if (listener_.get() == listener) listener_ = nullptr;
}

// Gain, pitch, looping and position of a voice from its source. OpenAL hears every voice relative to
// a listener at its origin looking down -Z; our listener looks down +Z, so z flips.
void AudioSystem::sync(Voice& v, const AudioSource& owner) {
    // Muting only zeroes the gain: the sound keeps its voice and moves on, so unmuting picks it up
    // further along.
    float gain = owner.mute ? 0.0f : owner.getVolume() * v.gainScale;
    alSourcef(v.source, AL_GAIN, gain);
    // lateUpdate() uses the same limits for the silent playhead, so a sound lasts equally long
    // with or without a device.
    alSourcef(v.source, AL_PITCH, std::clamp(owner.pitch, 0.01f, 4.0f));
    alSourcei(v.source, AL_LOOPING, !v.oneShot && owner.loop ? AL_TRUE : AL_FALSE);
    float blend = std::clamp(owner.spatialBlend, 0.0f, 1.0f);
    Vec3 rel{0, 0, 0};
    if (blend > 0 && owner.transform()) {
        Vec3 p = owner.transform()->position();
        if (const AudioListener* l = listener_.get(); l && l->transform())
            rel = glm::inverse(l->transform()->rotation()) * (p - l->transform()->position());
        else
            rel = p;
        // Blending pulls the sound towards the listener: at 0.5 a source 10 units away is placed
        // at 5. At 0 it sits on the listener, with no direction or distance loss.
        rel *= blend;
    }
    alSource3f(v.source, AL_POSITION, rel.x, rel.y, -rel.z);
    // With the inverse clamped model and default rolloff, a minDistance of 1 gives full gain up to
    // 1 unit and a quarter at 4. Beyond the maximum distance the gain stops falling.
    alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(0.01f, owner.minDistance));
    alSourcef(v.source, AL_MAX_DISTANCE, std::max(owner.minDistance, owner.maxDistance));
}

void AudioSystem::lateUpdate() {
    takeOpenedDevice();
    const bool paused = app_.audioPaused();
    // Acts only when the pause changes. Voices paused by their own source are skipped, so lifting
    // the global pause does not start them.
    if (paused != globallyPaused_) {
        globallyPaused_ = paused;
        if (alive())
            for (Voice& v : voices_)
                if (v.inUse && !v.paused) paused ? alSourcePause(v.source) : alSourcePlay(v.source);
    }
    const float dt = time_.unscaledDeltaTime();
    for (Voice& v : voices_) {
        if (!v.inUse) continue;
        const AudioSource* owner = v.owner.get();
        if (!owner) {
            release(v);
            continue;
        }
        if (alive()) {
            // Paused and initial are not stopped, so those voices are kept. If the query fails,
            // state keeps this value and the voice is freed.
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                release(v);
                continue;
            }
            sync(v, *owner);
        } else if (!v.paused && !globallyPaused_) {
            const float length = v.clip->length();
            v.playhead += double(dt) * std::clamp(owner->pitch, 0.01f, 4.0f);
            if (v.playhead >= length) {
                if (v.oneShot || !owner->loop || length <= 0) {
                    release(v);
                    continue;
                }
                // Keeps the overshoot so loops stay in time: with a 2 second clip, a playhead of
                // 2.2 wraps to 0.2. The length check above keeps a zero divisor out of fmod.
                v.playhead = std::fmod(v.playhead, double(length));
            }
        }
    }
}

void AudioSystem::startCapture(float maxSeconds) {
    capture_.clear();
    // Counted in floats, two per frame: 10 seconds at 44100 Hz allow 882000. A negative duration
    // captures nothing.
    captureLimit_ = std::size_t(std::max(0.0f, maxSeconds) * float(sampleRate_)) * 2;
    capture_.reserve(captureLimit_);
    capturing_ = true;
}

void AudioSystem::endFrame() {
    if (backend_ != AudioBackend::Loopback || !alive()) return;
    // The fraction of a sample frame is carried over so that no time is lost. At 44100 Hz a delta
    // of 0.0125 s is 551.25 frames: three calls render 551 each, and the fourth renders 552 once
    // the quarters add up to one.
    renderCarry_ += double(time_.unscaledDeltaTime()) * sampleRate_;
    auto frames = std::size_t(renderCarry_);
    renderCarry_ -= double(frames);
    const std::size_t maxFrames = scratch_.size() / 2;
    while (frames > 0) {
        std::size_t n = std::min(frames, maxFrames);
        // Rendered even when nothing is captured, because this call is what moves loopback voices
        // forward and lets them end.
        alcRenderSamplesSOFT(dev(device_), scratch_.data(), ALCsizei(n));
        if (capturing_) {
            // Once the limit is reached room is 0 and further output is dropped. The inner min
            // keeps the unsigned subtraction from wrapping.
            std::size_t room = captureLimit_ - std::min(captureLimit_, capture_.size());
            std::size_t take = std::min(room, n * 2);
            capture_.insert(capture_.end(), scratch_.begin(), scratch_.begin() + std::ptrdiff_t(take));
        }
        frames -= n;
    }
}

} // namespace eng
