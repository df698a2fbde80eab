// Wave files, mixing, and the recording null device behind PlaySound and
// sound buffers.

#include "tests/support/TempFolder.h"
#include "tests/support/WaveBytes.h"

#include "platform/resources/Resource.h"
#include "platform/sound/Sound.h"
#include "platform/system/Clock.h"
#include "platform/system/Module.h"
#include "tests/support/ResourceScriptText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace platform;

namespace {

using namespace wave_bytes;

// Parses from a heap copy of exactly the given bytes, so a read past the end
// shows under the address sanitizer.
bool Parse(const std::string& bytes, Wave& wave, std::string* error = nullptr) {
    // The buffer holds exactly bytes.size() bytes (one when the input is empty, while 0 is still
    // passed as the length), so it ends where the input does.
    auto copy = std::make_unique<uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
    memcpy(copy.get(), bytes.data(), bytes.size());
    return ParseWave(copy.get(), bytes.size(), wave, error);
}

TEST(WaveFileTest, ReadsPcmFormatsAndSkipsOtherChunksWithTheirPadding) {
    Wave wave;
    // The LIST chunk's three-byte body has an odd size, so the parser must step over its pad byte
    // to land on "data".
    const std::string stereo8 = Riff(FormatChunk(11025, 2, 8) + Chunk("LIST", "odd") +
                                     Chunk("data", std::string("\x80\xFF\x00\x80\x10", 5)));
    // Five data bytes with two-byte frames (two channels of one byte) hold two whole frames, so
    // pcm keeps 4 bytes.
    ASSERT_TRUE(Parse(stereo8, wave));
    EXPECT_EQ(wave.format.rate, 11025);
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.bits, 8);
    EXPECT_EQ(wave.pcm.size(), 4u); // the half frame at the end is dropped

    ASSERT_TRUE(Parse(MonoWave16(44100, {1, -1}), wave));
    EXPECT_EQ(wave.format.bits, 16);
    EXPECT_EQ(wave.pcm.size(), 4u);
}

TEST(WaveFileTest, RefusesBrokenAndTruncatedFilesWithoutReadingPastTheirEnd) {
    Wave wave;
    std::string error;
    const std::string good = MonoWave16(8000, {1, 2, 3, 4});
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Parse(good.substr(0, n), wave)) << "prefix of " << n << " bytes";

    std::string longData = good;
    // With a 16-byte format body the header is 44 bytes: byte 4 is the low byte of the RIFF size
    // and byte 40 the low byte of the data size, so 0x7F claims 127 where 8 sample bytes exist.
    longData[40] = char(0x7F); // the data chunk claims more than there is
    longData[4] = char(0x7F);  // and so does the RIFF size: both are checked
    EXPECT_FALSE(Parse(longData, wave, &error));
    std::string longChunk = Riff(FormatChunk(8000, 1, 16) + Chunk("data", Samples16({1})));
    // Only the data size is raised here, to 64 against 2 bytes present, so this case reaches the
    // chunk bound check itself.
    longChunk[40] = char(0x40);
    EXPECT_FALSE(Parse(longChunk, wave, &error));
    EXPECT_EQ(error, "chunk runs past the end of the file");

    // The trailing 3 is the format tag, 3 being IEEE float rather than PCM (1).
    EXPECT_FALSE(Parse(Riff(FormatChunk(8000, 1, 16, 3) + Chunk("data", "ab")), wave, &error));
    EXPECT_EQ(error, "not PCM");
    // Three channels, 24-bit samples and a 50 Hz rate are each refused on their own.
    EXPECT_FALSE(Parse(Riff(FormatChunk(8000, 3, 16) + Chunk("data", "abcdef")), wave));
    EXPECT_FALSE(Parse(Riff(FormatChunk(8000, 1, 24) + Chunk("data", "abc")), wave));
    EXPECT_FALSE(Parse(Riff(FormatChunk(50, 1, 16) + Chunk("data", "ab")), wave));
    EXPECT_FALSE(Parse(Riff(Chunk("data", "ab") + FormatChunk(8000, 1, 16)), wave, &error));
    EXPECT_EQ(error, "sound data before the format");
    EXPECT_FALSE(Parse(Riff(FormatChunk(8000, 1, 16)), wave, &error));
    EXPECT_EQ(error, "no sound data");
    std::string badAlign = Riff(FormatChunk(8000, 1, 16) + Chunk("data", "ab"));
    // Byte 32 is the block align field; 4 contradicts mono 16-bit, whose frames take 2 bytes.
    badAlign[32] = 4;
    EXPECT_FALSE(Parse(badAlign, wave, &error));
    EXPECT_FALSE(Parse("RIFX....WAVE", wave));
}

TEST(SoundMixerTest, TwoVoicesMixIntoTheSumWithGainsLoopsAndNoClipping) {
    SoundMixer mixer(8000);
    Wave a, b, loud;
    ASSERT_TRUE(Parse(MonoWave16(8000, {1000, 2000, 3000, 4000}), a));
    ASSERT_TRUE(Parse(MonoWave16(8000, {100, -200}), b));
    ASSERT_TRUE(Parse(MonoWave16(8000, {30000, -30000}), loud));
    auto clipA = mixer.Prepare(a, "a"), clipB = mixer.Prepare(b, "b");
    ASSERT_TRUE(clipA && clipB);
    ASSERT_EQ(clipA->Frames(), 4u);

    const VoiceId va = mixer.Start(clipA, false, 1.0f);
    // Looping at gain 0.5: its 100 and -200 contribute 50 and -100, repeating every two frames.
    mixer.Start(clipB, true, 0.5f);
    int16_t out[12];
    // Output is interleaved stereo with each mono frame copied to both channels, so 6 frames fill
    // 12 samples.
    mixer.Render(out, 6);
    // Frame 0 is 1000 + 50 and frame 1 is 2000 - 100; from frame 4 on, a has ended and only b's
    // looping 50, -100 remains.
    const int16_t expected[12] = {1050, 1050, 1900, 1900, 3050, 3050,
                                  3900, 3900, 50,   50,   -100, -100};
    EXPECT_EQ(std::vector<int16_t>(out, out + 12), std::vector<int16_t>(expected, expected + 12));
    EXPECT_FALSE(mixer.IsPlaying(va)); // ran out
    mixer.StopAll();

    // Two loud sounds together would pass full scale: their sum is held
    // under it rather than cut off there, and once they are over a quiet
    // sound plays untouched again.
    mixer.Start(mixer.Prepare(loud, "loud"), false, 1.0f);
    // 30000 + 30000 = 60000 in the first frame and -60000 in the second, both beyond the 16-bit
    // range.
    mixer.Start(mixer.Prepare(loud, "loud"), false, 1.0f);
    mixer.Render(out, 2);
    EXPECT_EQ(out[0], PeakLimiter::kCeiling);
    EXPECT_LE(-out[2], PeakLimiter::kCeiling);
    // The second frame, at -60000, must land between nine tenths of the ceiling and the ceiling.
    EXPECT_GT(-out[2], PeakLimiter::kCeiling * 9 / 10) << "held, not silenced";
    std::vector<int16_t> quiet(2 * 400);
    mixer.Render(quiet.data(), 400); // a twentieth of a second
    mixer.Start(clipA, false, 1.0f);
    mixer.Render(out, 4);
    EXPECT_EQ(std::vector<int16_t>(out, out + 8),
              (std::vector<int16_t>{1000, 1000, 2000, 2000, 3000, 3000, 4000, 4000}));

    // A loud tone held: two voices of a 100 Hz sine at 24000 sum to crests of
    // 48000. It is turned down, not cut off: past its first period (whose
    // rise nothing can foresee) it stays a sine, each sample in the same
    // proportion to its neighbour as in the sum, no two neighbours stand at
    // the ceiling as at a cut crest, and its crests still reach the ceiling.
    constexpr int kPeriod = 80;
    std::vector<int16_t> sine(kPeriod);
    std::string pcm;
    for (int i = 0; i < kPeriod; ++i) {
        sine[size_t(i)] = int16_t(std::lround(24000 * std::sin(2 * M_PI * i / kPeriod)));
        Put16(pcm, uint16_t(sine[size_t(i)]));
    }
    Wave tone;
    ASSERT_TRUE(Parse(Riff(FormatChunk(8000, 1, 16) + Chunk("data", pcm)), tone));
    auto toneClip = mixer.Prepare(tone, "tone");
    const VoiceId toneA = mixer.Start(toneClip, true, 1.0f);
    // Both voices start on the same frame of the same clip, so their sum is exactly twice the sine
    // at every frame.
    const VoiceId toneB = mixer.Start(toneClip, true, 1.0f);
    std::vector<int16_t> held(2 * 10 * kPeriod);
    mixer.Render(held.data(), held.size() / 2);
    int loudest = 0, flatTops = 0, bentSamples = 0;
    // Starts at frame 160, two periods in, and reads only the left channel, held[2 * i].
    for (size_t i = 2 * kPeriod; i < held.size() / 2; ++i) {
        const int now = held[2 * i], before = held[2 * i - 2];
        // Both voices started at frame 0 of this render and loop, so frame i of the sum is 2 *
        // sine[i % 80].
        const double sumNow = 2.0 * sine[i % kPeriod], sumBefore = 2.0 * sine[(i - 1) % kPeriod];
        loudest = std::max(loudest, std::abs(now));
        flatTops +=
            std::abs(now) >= PeakLimiter::kCeiling && std::abs(before) >= PeakLimiter::kCeiling;
        // Ratios are taken only where both sums exceed 4000 in size, away from zero crossings
        // where a small divisor would swing the ratio; a sample counts as bent when output over
        // sum moves more than 1 % from its neighbour's.
        if (std::abs(sumNow) > 4000 && std::abs(sumBefore) > 4000)
            bentSamples +=
                std::abs(now / sumNow - before / sumBefore) > 0.01 * (before / sumBefore);
    }
    EXPECT_EQ(flatTops, 0) << "crests cut flat";
    EXPECT_EQ(bentSamples, 0) << "the gain jumps within the tone";
    EXPECT_GE(loudest, PeakLimiter::kCeiling - 1) << "turned down further than it must";
    // Over, the gain comes back: a quiet sound a twentieth of a second later
    // plays untouched.
    mixer.Stop(toneA);
    mixer.Stop(toneB);
    mixer.Render(quiet.data(), 400);
    mixer.Start(clipA, false, 1.0f);
    mixer.Render(out, 4);
    EXPECT_EQ(std::vector<int16_t>(out, out + 8),
              (std::vector<int16_t>{1000, 1000, 2000, 2000, 3000, 3000, 4000, 4000}));
}

TEST(SoundMixerTest, ConvertsDepthChannelsAndRateAndMapsVolumes) {
    SoundMixer mixer(44100);
    Wave eight;
    ASSERT_TRUE(
        Parse(Riff(FormatChunk(44100, 1, 8) + Chunk("data", std::string("\x80\xFF", 2))), eight));
    auto clip = mixer.Prepare(eight, "8-bit");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->Frames(), 2u);
    // Samples are interleaved stereo: indices 0 and 1 are frame 0 (0x80 gives 0), index 2 is frame
    // 1's left channel, 127 steps scaled by 256 to 32512.
    EXPECT_EQ(clip->samples[0], 0);
    EXPECT_EQ(clip->samples[1], 0);
    EXPECT_NEAR(clip->samples[2], 127 * 256, 1); // SDL goes through floats

    Wave slow;
    ASSERT_TRUE(Parse(SilentWave(22050, 100), slow));
    auto doubled = mixer.Prepare(slow, "22 kHz");
    ASSERT_TRUE(doubled);
    // The second argument is milliseconds: 100 ms at 22050 Hz is 2205 frames, doubled to 4410 at
    // 44100, with 45 frames of slack.
    EXPECT_NEAR(double(doubled->Frames()), 4410.0, 45.0);

    EXPECT_FLOAT_EQ(GainOfVolume(kVolumeMax), 1.0f);
    // Volumes are hundredths of a decibel, mapped to amplitude gain 10^(v / 2000): -2000 is -20
    // dB, a gain of 0.1.
    EXPECT_NEAR(GainOfVolume(-2000), 0.1f, 1e-6);
    EXPECT_EQ(GainOfVolume(kVolumeMin), 0.0f);
    EXPECT_EQ(GainOfVolume(-20000), 0.0f);
}

// The manual clock is installed for the fixture's lifetime, so time moves only on Advance, and the
// null output records each play instead of sounding it.
class NullAudioTest : public ::testing::Test {
protected:
    ManualClock clock;
    ScopedClock useClock{clock};
    TempFolder folder;

    void SetUp() override {
        StartAudio(AudioOutput::Null);
        ClearPlayedSounds();
    }
    // Stops whatever is still playing, such as a loop, before the next test.
    void TearDown() override { PlaySound(nullptr, nullptr, 0); }
    std::string WaveFile(const std::string& name, const std::string& bytes) {
        folder.Write(name, bytes);
        return folder.File(name);
    }
};

TEST_F(NullAudioTest, PlaySoundListsStartsStopsAndLoops) {
    const std::string shortSound = WaveFile("short.wav", SilentWave(8000, 250));
    const std::string longSound = WaveFile("long.wav", SilentWave(8000, 1000));
    const uint64_t t0 = clock.NowMs();
    ASSERT_TRUE(PlaySound(shortSound.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    // At 250 ms long, the short sound's stop is logged at t0 + 250, though the clock reads t0 +
    // 400.
    clock.Advance(400); // it has ended by itself at 250 ms
    ASSERT_TRUE(PlaySound(longSound.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    clock.Advance(3000); // looping: still playing
    // SND_PURGE stops the loop at t0 + 400 + 3000 = t0 + 3400.
    ASSERT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));

    const std::vector<PlayedSound> played = PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, shortSound);
    EXPECT_EQ(played[0].startMs, t0);
    EXPECT_EQ(played[0].stopMs, t0 + 250);
    EXPECT_FALSE(played[0].loop);
    EXPECT_EQ(played[1].name, longSound);
    EXPECT_TRUE(played[1].loop);
    EXPECT_EQ(played[1].stopMs, t0 + 3400);

    // The output's position counts from its start, whatever played before.
    EXPECT_EQ(AudioOutputMs(), 3400u);
    StartAudio(AudioOutput::Null);
    clock.Advance(1000);
    EXPECT_EQ(AudioOutputMs(), 1000u);
}

TEST_F(NullAudioTest, ANewPlaySoundStopsTheOneBeforeAndFailuresChangeNothing) {
    const std::string a = WaveFile("a.wav", SilentWave(8000, 1000));
    // The first 100 bytes of a one-second file: a truncated wave.
    const std::string broken = WaveFile("broken.wav", SilentWave(8000, 1000).substr(0, 100));
    ASSERT_TRUE(PlaySound(a.c_str(), nullptr, SND_ASYNC | SND_NODEFAULT));
    clock.Advance(100);
    EXPECT_FALSE(PlaySound(broken.c_str(), nullptr, SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(PlaySound(folder.File("missing.wav").c_str(), nullptr, SND_ASYNC));
    EXPECT_FALSE(PlaySound(a.c_str(), nullptr, SND_ASYNC | SND_NOSTOP)); // one is playing
    EXPECT_FALSE(PlaySound("x", nullptr, SND_RESOURCE | SND_ASYNC));
    ASSERT_EQ(PlayedSounds().size(), 1u);
    // A stop time of 0 means none has been logged, so the sound is still playing.
    EXPECT_EQ(PlayedSounds()[0].stopMs, 0u); // the failures left it playing

    const std::string image = SilentWave(8000, 500);
    ASSERT_TRUE(PlaySound(image.data(), nullptr, SND_MEMORY | SND_ASYNC));
    const auto played = PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    // The old sound's stop is logged at the same millisecond the memory sound starts.
    EXPECT_EQ(played[0].stopMs, played[1].startMs);
    EXPECT_EQ(played[1].name, "memory");

    // Synchronous: returns when it has ended (at once on a manual clock); a
    // loop needs SND_ASYNC.
    ASSERT_TRUE(PlaySound(a.c_str(), nullptr, SND_FILENAME | SND_LOOP));
    EXPECT_FALSE(PlayedSounds().back().loop);
    EXPECT_NE(PlayedSounds().back().stopMs, 0u);
}

TEST_F(NullAudioTest, SoundBuffersPlayStopLoopAndTakeVolumes) {
    SoundBuffer buffer;
    const std::string bytes = SilentWave(8000, 200);
    std::string error;
    EXPECT_FALSE(buffer.Play(false)); // nothing loaded
    EXPECT_FALSE(buffer.LoadFromMemory(bytes.data(), bytes.size() - 1, "cut", &error));
    EXPECT_EQ(error, "truncated wave file");
    ASSERT_TRUE(buffer.LoadFromMemory(bytes.data(), bytes.size(), "click"));
    ASSERT_TRUE(buffer.Play(false));
    EXPECT_TRUE(buffer.IsPlaying());
    // The 200 ms sound is still playing at 199 ms and over at 201 ms.
    clock.Advance(199);
    EXPECT_TRUE(buffer.IsPlaying());
    clock.Advance(2);
    EXPECT_FALSE(buffer.IsPlaying());

    ASSERT_TRUE(buffer.Play(true));
    clock.Advance(1000);
    EXPECT_TRUE(buffer.IsPlaying());
    buffer.SetVolume(-20000);
    EXPECT_EQ(buffer.GetVolume(), kVolumeMin);
    buffer.Stop();
    EXPECT_FALSE(buffer.IsPlaying());
    const auto played = PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[1].loop);
    EXPECT_EQ(played[1].stopMs - played[1].startMs, 1000u);
    EXPECT_FALSE(buffer.LoadFromFile(folder.File("none.wav")));
}

TEST_F(NullAudioTest, PlaySoundFindsWaveResourcesOfTheModule) {
    folder.Write("click.wav", SilentWave(8000, 100));
    folder.Write("broken.wav", "RIFF....WAVE");
    // The script's file names are resolved in the folder given as the last argument.
    ASSERT_TRUE(RegisterResourceModuleText("SoundTest_res.dll", Utf8(u8R"(
        101 WAVE "click.wav"
        102 WAVE "broken.wav"
    )"),
                                           folder.Path()));
    HMODULE module = LoadLibrary("SoundTest_res.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(101), module, SND_RESOURCE | SND_ASYNC));
    // 102's file is a bare RIFF header with no chunks, so parsing fails; 103 is not in the script.
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(102), module, SND_RESOURCE | SND_ASYNC));
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(103), module, SND_RESOURCE | SND_ASYNC));
    const auto played = PlayedSounds();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "resource 101");
    clock.Advance(150);
    EXPECT_NE(PlayedSounds()[0].stopMs, 0u);
    FreeLibrary(module);
    UnregisterResourceModule("SoundTest_res.dll");
}

} // namespace
