/*
 * Plays generated 440 Hz tones through a loopback device and measures the mixed samples, so
 * volume, overlap, panning and endings are checked as numbers. The usual path is tone for the
 * clip, listen to run frames while capturing, and rms to reduce the capture to one loudness per
 * ear. The backend has to be chosen before the engine is made. Further tests cover running without
 * a sound device, reading WAV data and bad files, and a source that comes from a scene file.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace eng;

// Makes a sine tone; its root-mean-square is the amplitude divided by the square root of 2, so the
// default 0.5 gives about 0.35 before the mixer's gains. The bounds in the tests are set against
// that. With more than one channel, each gets the same sample in turn.
std::shared_ptr<AudioClip> tone(float seconds, float amplitude = 0.5f, int channels = 1) {
    Pcm pcm;
    pcm.channels = channels;
    pcm.sampleRate = 44100;
    auto frames = std::size_t(seconds * 44100);
    for (std::size_t i = 0; i < frames; ++i) {
        auto s = std::int16_t(amplitude * 32767 * std::sin(2 * 3.14159265 * 440 * double(i) / 44100));
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(s);
    }
    return std::make_shared<AudioClip>(std::move(pcm));
}

struct Loudness {
    double left = 0, right = 0;
    // The louder ear, not the sum, so a bound near zero on it proves that both ears are silent.
    double both() const { return std::max(left, right); }
};

// Root-mean-square of each channel of interleaved stereo.
Loudness rms(std::span<const float> stereo) {
    Loudness l;
    std::size_t frames = stereo.size() / 2;
    // An empty capture counts as silence and avoids dividing by zero.
    if (!frames) return l;
    for (std::size_t i = 0; i < frames; ++i) {
        l.left += double(stereo[2 * i]) * stereo[2 * i];
        l.right += double(stereo[2 * i + 1]) * stereo[2 * i + 1];
    }
    l.left = std::sqrt(l.left / double(frames));
    l.right = std::sqrt(l.right / double(frames));
    return l;
}

class AudioTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, where the engine and its audio system come up.
        AudioSystem::setBackend(AudioBackend::Loopback);
        EngineTest::SetUp();
        audio = eng::system<AudioSystem>();
        ASSERT_NE(audio, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null source.
        ASSERT_EQ(audio->backend(), AudioBackend::Loopback) << "OpenAL Soft's loopback device did not open";
        source = engine->world().createObject("Speaker")->addComponent<AudioSource>();
    }
    // Loudness of what the mix played over the given seconds of frames.
    Loudness listen(float seconds) {
        // Asks for a second more than is run, as room for frames that add up to slightly more.
        // Each call starts a new capture, so a result covers only its own stretch of time.
        audio->startCapture(seconds + 1);
        run(seconds);
        return rms(audio->captured());
    }
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotIsHeardUntilItEndsAndAMissingClipIsSilence) {
    auto click = tone(0.3f);
    source->playOneShot(click);
    // The three windows follow one another. The 0.3 s click fills the first; of the second, from
    // 0.2 to 0.5 s, it fills only 0.1 s, so the average drops; the third starts after its end.
    EXPECT_GT(listen(0.2f).both(), 0.1);
    EXPECT_LT(listen(0.3f).both(), 0.3) << "fading out as it ends";
    EXPECT_LT(listen(0.2f).both(), 1e-4) << "over";

    source->playOneShot(nullptr);
    EXPECT_TRUE(Log::contains("without a clip"));
    source->play(); // no clip set
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(listen(0.2f).both(), 1e-6);

    // A source on an inactive object must refuse the shot with a log line and take no voice.
    source->gameObject()->setActive(false);
    source->playOneShot(click);
    EXPECT_TRUE(Log::contains("cannot play"));
    EXPECT_EQ(audio->playingVoices(), 0);
}

TEST_F(AudioTest, OneShotsOnOneSourceOverlap) {
    // 0.2 s holds 88 whole periods of 440 Hz, so the later shots start in step with the first.
    // Three tones of amplitude 0.2 add up to 0.6, which stays under full scale and is not clipped.
    auto shot = tone(1.0f, 0.2f);
    source->playOneShot(shot);
    double one = listen(0.2f).both();
    source->playOneShot(shot); // same phase offset each 0.2 s of 440 Hz: the waves add up
    source->playOneShot(shot);
    double three = listen(0.2f).both();
    // A ratio cancels the mixer's own gain, which the test need not know.
    EXPECT_NEAR(three / one, 3.0, 0.3);
    // Only about 0.4 s of the 1 s shots has passed, so all three are still sounding.
    EXPECT_EQ(audio->playingVoices(), 3);
}

TEST_F(AudioTest, VolumeIsHeldInZeroToOne) {
    struct Case {
        float set, held;
    };
    // One value above the range, one below and one inside: 1.4 is held at 1, -0.5 at 0, and 0.25
    // stays.
    for (Case c : {Case{1.4f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}}) {
        source->setVolume(c.set);
        EXPECT_EQ(source->getVolume(), c.held);
    }
    source->clip = tone(2);
    source->loop = true;
    source->setVolume(1);
    source->play();
    // The loudness at volume 1 is the measure for the steps below. The voice is not restarted
    // between them, so each change has to reach a sound that is already playing.
    double full = listen(0.2f).both();
    source->volume = 3; // written directly, as a scene file may: plays clamped
    EXPECT_NEAR(listen(0.2f).both(), full, full * 0.05);
    source->setVolume(0.5f);
    EXPECT_NEAR(listen(0.2f).both(), full * 0.5, full * 0.05);
    source->setVolume(0);
    frame(); // the mixer ramps gain changes over a few samples against clicks
    EXPECT_LT(listen(0.2f).both(), 1e-6);
}

TEST_F(AudioTest, PlayStopPauseAndTheGlobalPause) {
    source->clip = tone(1);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(listen(0.2f).both(), 0.1);

    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(listen(0.2f).both(), 1e-6);
    source->unPause();
    EXPECT_GT(listen(0.2f).both(), 0.1);

    engine->app().setAudioPaused(true);
    // One voice was playing before the global pause and this one starts during it; the silence
    // shows that new voices are held too.
    source->playOneShot(tone(0.5f));
    EXPECT_LT(listen(0.5f).both(), 1e-6) << "the global pause holds every voice";
    engine->app().setAudioPaused(false);
    EXPECT_GT(listen(0.2f).both(), 0.1);

    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(listen(0.2f).both(), 1e-6);
    // The 0.5 s shot has had only about 0.4 s of running time, so no voices here means that stop
    // ends one-shots as well as the source's own clip.
    EXPECT_EQ(audio->playingVoices(), 0);

    // A clip that is not looped ends by itself.
    source->clip = tone(0.2f);
    source->play();
    // Twice the clip's length, so the end has surely passed.
    run(0.4f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SpatialSourcesAreHeardFromTheListenersSide) {
    GameObject* camera = engine->world().createObject("Camera");
    camera->addComponent<AudioListener>();
    // The tone is mono, which is the kind of sound OpenAL places in space.
    source->clip = tone(2);
    source->loop = true;
    source->spatialBlend = 1;
    source->transform()->setPosition({3, 0, 0}); // to the listener's right
    source->play();
    Loudness l = listen(0.3f);
    // Only a clear difference is asked for, since the exact panning is the mixer's affair.
    EXPECT_GT(l.right, l.left * 2);

    // The source neither moves nor restarts, so the change of side shows that the listener's
    // turning is followed during play.
    camera->transform()->setEulerAngles({0, 180, 0}); // turned round: now on the left
    l = listen(0.3f);
    EXPECT_GT(l.left, l.right * 2);

    source->spatialBlend = 0; // flat: the same in both ears
    l = listen(0.3f);
    EXPECT_NEAR(l.left, l.right, l.left * 0.05);
}

TEST_F(AudioTest, DestroyingASourceSilencesItsVoices) {
    source->clip = tone(2);
    source->play();
    // With the clip's own voice this makes two, both with about 1.9 s left when the object is
    // destroyed, so neither could have ended by itself.
    source->playOneShot(tone(2));
    run(0.1f);
    engine->world().destroy(source->gameObject());
    // Lets the destruction take effect before the voices are counted.
    frame();
    EXPECT_EQ(audio->playingVoices(), 0);
    EXPECT_LT(listen(0.2f).both(), 1e-6);
}

// Makes its own engine, because the shared fixture insists on the loopback device. The 0.5 s clip
// starts before the device's fate is known and is checked after about 0.2, 0.4 and 0.6 s: playing,
// playing, ended. The silent backend therefore has to keep time from the start of the sound and
// not from the moment the device failed.
TEST(AudioSilent, WithoutADeviceTheGameRunsSilentAndSourcesStillEndOnTime) {
    AudioSystem::setBackend(AudioBackend::Device);
    Log::setEchoToStderr(false);
    Log::clearCapture();
    {
        Engine engine;
        auto* audio = eng::system<AudioSystem>();
        // The device opens on a worker thread: a source started meanwhile plays on, silently.
        auto* source = engine.world().createObject("Speaker")->addComponent<AudioSource>();
        source->clip = tone(0.5f);
        source->play();
        EXPECT_TRUE(source->isPlaying());
        engine.run(0.2f);
        // The backend is settled only after this wait; asking earlier could give an answer that
        // still changes.
        audio->waitForDevice();
        if (audio->backend() != AudioBackend::Silent) GTEST_SKIP() << "this machine has a sound device";
        EXPECT_EQ(Log::countContaining("runs silent"), 1);
        engine.run(0.2f);
        EXPECT_TRUE(source->isPlaying());
        engine.run(0.2f);
        EXPECT_FALSE(source->isPlaying()) << "ended on time, half a second after it started";
        EXPECT_EQ(Log::countContaining("runs silent"), 1) << "said once";
    }
    AudioSystem::setBackend(AudioBackend::Loopback);
}

TEST(Wav, DecodesTheCommonSampleFormats) {
    // Builds a WAV file around raw bytes by patching the header of an empty one: format tag at
    // byte 20, channels at 22, bits per sample at 34. Writing the low byte is enough, as the
    // values stay below 256. The other header fields keep the empty file's values.
    auto wav = [](std::uint16_t format, std::uint16_t channels, std::uint16_t bits,
                  std::vector<std::uint8_t> data) {
        Pcm p;
        std::vector<std::uint8_t> f = encodeWav(p); // a header to patch
        f[20] = std::uint8_t(format);
        f[22] = std::uint8_t(channels);
        f[34] = std::uint8_t(bits);
        // Cuts off the old data size, which starts at byte 40, and writes the new one with the low
        // byte first: 3 bytes of data give 03 00 00 00.
        f.resize(40);
        for (int i = 0; i < 4; ++i)
            f.push_back(std::uint8_t(data.size() >> (8 * i)));
        f.insert(f.end(), data.begin(), data.end());
        return f;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<std::int16_t> samples;
    };
    // All formats become 16-bit samples. 8-bit data is unsigned around 0x80, so 0xFF is 127 steps
    // up and 0x00 is 128 steps down, each shifted left by 8. 24-bit data loses its lowest byte: 00
    // 34 12 is 0x123400 and gives 0x1234. The float bytes are 0.5 and give 16384.
    const Case cases[] = {
        {"8-bit", wav(1, 1, 8, {0x80, 0xFF, 0x00}), {0, 127 << 8, -32768}},
        {"16-bit", wav(1, 2, 16, {0x01, 0x00, 0xFF, 0xFF}), {1, -1}},
        {"24-bit", wav(1, 1, 24, {0x00, 0x34, 0x12}), {0x1234}},
        {"float", wav(3, 1, 32, {0x00, 0x00, 0x00, 0x3F}), {16384}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeWav(c.file).samples, c.samples) << c.what;

    // Rate and channel count have to survive the round trip as well, since the samples alone would
    // not show a wrong header.
    Pcm stereo;
    stereo.channels = 2;
    stereo.sampleRate = 22050;
    stereo.samples = {1, 2, 3, 4};
    Pcm back = decodeWav(encodeWav(stereo));
    EXPECT_EQ(back.samples, stereo.samples);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
}

// Each file is loaded as it is, and again after a scene's prefetch decoded it ahead: the load
// reports the same fault, or gives the same sound.
TEST(Wav, BadFilesAreClearLoadErrorsWhetherOrNotDecodedAhead) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("sn_audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before a loader opens it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir / name;
    };
    Pcm six;
    six.channels = 6;
    // Two whole frames of six channels: the file is well formed and is refused for its channel
    // count alone.
    six.samples.assign(12, 0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"text.wav", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF/WAVE file"},
        {"six.wav", encodeWav(six), "6 channels"},
        {"noise.ogg", {'O', 'g', 'g', 'S', 0, 1, 2}, "Ogg Vorbis"},
        {"tune.mp3", {1, 2, 3}, "unknown sound file type"},
    };
    for (const bool ahead : {false, true})
        for (const Case& c : cases) {
            const auto file = write(c.name, c.bytes);
            // Stands outside the try on purpose of the check: a bad file must not make the early
            // decoding throw, and the fault has to come out of loadAudioClip.
            if (ahead) decodeAudioAhead(file, c.name);
            try {
                loadAudioClip(file, c.name);
                ADD_FAILURE() << c.name << " loaded";
            } catch (const LoadError& e) {
                // The message has to give both the fault and the file's name.
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            }
        }
    Pcm ok;
    ok.samples = {5, 6};
    const auto okFile = write("ok.wav", encodeWav(ok));
    EXPECT_EQ(loadAudioClip(okFile, "ok.wav")->pcm().samples, ok.samples);
    // The same file again, now decoded ahead, must give the samples of the plain load above.
    decodeAudioAhead(okFile, "ok.wav");
    EXPECT_EQ(loadAudioClip(okFile, "ok.wav")->pcm().samples, ok.samples);
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// A scene whose radio plays a clip from a .wav file as soon as the scene starts.
class AudioSceneTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return dir.string(); }
    void SetUp() override {
        // The folder, the sound and the scene are written before the base SetUp, so they exist
        // when the engine comes up with this asset folder.
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "sfx");
        auto wav = eng::encodeWav(tone(1)->pcm());
        std::ofstream(dir / "sfx/beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        std::ofstream(dir / "scenes/radio.json")
            << R"({"format": 1, "objects": [{"id": "radio", "components": [
            {"type": "AudioSource", "fields": {"clip": "sfx/beep.wav", "volume": 1.4, "loop": true,
             "playOnAwake": true, "spatialBlend": 0.5, "minDistance": 2, "maxDistance": 50}}]}]})";
        eng::AudioSystem::setBackend(eng::AudioBackend::Loopback);
        EngineTest::SetUp();
    }
    void TearDown() override {
        // The engine goes first, so the files are not deleted while it may still use them.
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sn_audio_scene_test_" + std::to_string(::getpid()));
};

TEST_F(AudioSceneTest, ASourceInASceneFilePlaysItsClipOnAwake) {
    ASSERT_TRUE(engine->scenes().loadNow("radio")) << eng::Log::capture().back().text;
    auto* radio = engine->world().find("radio")->getComponent<eng::AudioSource>();
    ASSERT_TRUE(radio->clip);
    // tone(1) has 44100 frames at 44100 Hz, exactly one second, so the length can be compared
    // without a tolerance.
    EXPECT_EQ(radio->clip->length(), 1.0f);
    // The scene file says 1.4, so the limit also holds for a volume that did not come through
    // setVolume.
    EXPECT_EQ(radio->getVolume(), 1.0f) << "held in 0..1";
    EXPECT_TRUE(radio->isPlaying());
    auto* audio = eng::system<eng::AudioSystem>();
    audio->startCapture(1);
    run(0.2f);
    // Nothing here calls play, so the sound can only come from playOnAwake.
    EXPECT_GT(rms(audio->captured()).both(), 0.1);
}

} // namespace
