/*
 * Plays generated WAV files through the mixer and checks what comes out, without needing a sound
 * card. The fixture points SDL at its disk driver through the environment, so a test can close the
 * mixer and measure the peaks in the raw output file. Tests of stopping and of refused files ask
 * SDL_mixer for its count of playing channels and read the captured log instead. The last test
 * names a driver that does not exist and expects calls to do nothing.
 */
#include "platform/desktop/services/sdl_audio.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using platform::MixerAudio;

// A mono 16-bit WAV file of a square wave at 44.1 kHz.
void WriteWav(const std::filesystem::path& path, double seconds) {
    const auto frames = static_cast<uint32_t>(44100 * seconds);
    std::ofstream out(path, std::ios::binary);
    // The bytes go out in the host's order, and WAV fields are little-endian.
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts what follows it: 36 bytes of headers plus two bytes a frame. One second
    // gives 44100 frames, 88200 bytes of data and 88236 here.
    u32(36 + frames * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(frames * 2);
    // The sign flips after 50 frames, so a period is 100 frames, or 441 Hz. The cast keeps the bit
    // pattern of -12000, and the peak of 12000 is what the tests below measure against.
    for (uint32_t i = 0; i < frames; ++i) u16((i / 50) % 2 ? 12000 : static_cast<uint16_t>(-12000));
}

// The largest absolute sample of each channel of interleaved 16-bit stereo.
std::pair<int, int> Peaks(const std::string& bytes) {
    // The pair starts as zeros, so an empty or unreadable recording gives peaks of 0 and fails the
    // checks for a loud channel.
    std::pair<int, int> peaks;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    for (size_t i = 0; i + 1 < bytes.size() / 2; i += 2) {
        // std::abs works on the sample widened to int, so -32768 gives 32768 without overflow.
        peaks.first = std::max(peaks.first, std::abs(samples[i]));
        peaks.second = std::max(peaks.second, std::abs(samples[i + 1]));
    }
    return peaks;
}

// SDL's disk driver writes what the device would play into a file.
class DiskAudio : public testing::Test {
protected:
    // The order of these members matters: the paths are built from the folder, and m_File takes
    // its text from m_Output. The environment is set before a test body makes its mixer, because
    // SDL reads it when audio is opened.
    test::ScratchFolder m_Folder;
    std::filesystem::path m_Sound = m_Folder / "key.wav";
    std::filesystem::path m_Output = m_Folder / "played.raw";
    test::ScopedEnv m_Driver{"SDL_AUDIODRIVER", "disk"};
    test::ScopedEnv m_File{"SDL_DISKAUDIOFILE", m_Output.c_str()};
    test::ScopedEnv m_Delay{"SDL_DISKAUDIODELAY", "1"};

    void SetUp() override { WriteWav(m_Sound, 0.3); }
};

TEST_F(DiskAudio, APannedEffectIsHeardOnItsSide) {
    {
        // The inner block destroys the mixer before the recording is read, so the device is no
        // longer writing to the file.
        MixerAudio audio;
        ASSERT_TRUE(audio.HasDevice());
        audio.Preload(m_Sound.string());
        EXPECT_NE(audio.Play(m_Sound.string(), false, 1.0F, -1.0F, 1.0F), 0U);
        std::this_thread::sleep_for(200ms);
    }
    const auto [left, right] = Peaks(test::ReadFile(m_Output));
    EXPECT_GT(left, 10000);
    EXPECT_EQ(right, 0);
}

TEST_F(DiskAudio, GainScalesTheEffect) {
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.HasDevice());
        EXPECT_NE(audio.Play(m_Sound.string(), false, 1.0F, 0.0F, 0.25F), 0U);
        std::this_thread::sleep_for(200ms);
    }
    const auto [left, right] = Peaks(test::ReadFile(m_Output));
    // The wave's peak of 12000 at a gain of 0.25 is 3000, with some room for conversion.
    EXPECT_NEAR(left, 3000, 200);
    EXPECT_NEAR(right, 3000, 200);
}

TEST_F(DiskAudio, StopUnloadAndStopAllEndWhatPlays) {
    MixerAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    const std::string path = m_Sound.string();
    const auto first = audio.Play(path, true, 1.0F, 0.0F, 1.0F);
    const auto second = audio.Play(path, true, 1.5F, 0.0F, 1.0F);
    ASSERT_NE(first, 0U);
    ASSERT_NE(second, first);
    // Channel -1 asks SDL_mixer how many channels are playing in total, across the whole process.
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.Stop(first);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.Stop(first);  // already ended
    audio.Stop(0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.Unload(path);  // also ends the copy at another pitch
    EXPECT_EQ(Mix_Playing(-1), 0);

    audio.Play(path, true, 1.0F, 0.0F, 1.0F);
    audio.Play(path, false, 1.0F, 0.0F, 1.0F);
    audio.StopAll();
    EXPECT_EQ(Mix_Playing(-1), 0);

    const test::CapturedLog log;
    EXPECT_EQ(audio.Play((m_Folder / "missing.ogg").string(), false, 1, 0, 1), 0U);
    EXPECT_TRUE(log.Contains("missing.ogg"));
}

// A key sound's name comes from a scene file: a file that holds no sound, or a cut one, is
// refused with a log line that names it, and the device goes on playing good sounds.
TEST_F(DiskAudio, AFileThatIsNoSoundIsRefused) {
    MixerAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    const std::string wav = test::ReadFile(m_Sound);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"text.wav", "this is not a sound at all"},
        {"cut.wav", wav.substr(0, 30)},
        {"empty.wav", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = (m_Folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        const test::CapturedLog log;
        audio.Preload(path);
        EXPECT_EQ(audio.Play(path, false, 1.0F, 0.0F, 1.0F), 0U);
        EXPECT_EQ(Mix_Playing(-1), 0);
        EXPECT_TRUE(log.Contains(name));
    }
    EXPECT_NE(audio.Play(m_Sound.string(), false, 1.0F, 0.0F, 1.0F), 0U);
}

TEST(SilentAudio, WithoutASoundDeviceEverythingIsQuiet) {
    const test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    const test::CapturedLog log;
    MixerAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(log.Contains("running silent"));
    audio.Preload("a.wav");
    EXPECT_EQ(audio.Play("a.wav", true, 1, 0, 1), 0U);
    audio.Stop(1);
    audio.Unload("a.wav");
    audio.StopAll();
}

}  // namespace
