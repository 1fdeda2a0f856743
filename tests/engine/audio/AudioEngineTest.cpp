/*
 * Exercises the audio functions against two backends: a recording one that lists the calls it
 * receives, and the SDL mixer one with a dummy driver. Paths pass through a resolver before they
 * reach the backend, and a bad file is reported once until the reports are reset. Backend,
 * resolver and reports are global state, so each test installs its own backend and removes it at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SdlMixerBackend.h"

namespace audio = engine::audio;
namespace fs = std::filesystem;

namespace {

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (auto p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) ++n;
  return n;
}

// A short silent 16-bit mono WAV file.
void writeWav(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  // Numbers are written in the machine's own byte order, which matches WAV only on a little-endian
  // machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // 2205 samples at 22050 per second last a tenth of a second and take 4410 bytes.
  const std::uint32_t samples = 2205, dataBytes = samples * 2;
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 36 header bytes plus 4410 of data make 4446.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  // Bytes per second: 22050 samples of 2 bytes each.
  u32(44100);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

// Owns a directory named after the running test and deletes it on destruction. It must be created
// inside a test, since the name comes from the current test's info; leftovers of an earlier run
// are cleared first.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("palace-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class AudioRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<audio::RecordingBackend>();
    // The plain pointer is taken before ownership moves to the audio engine. It stays valid until
    // the backend is replaced, which TearDown does.
    rec = b.get();
    audio::setBackend(std::move(b));
    audio::resetReports();
  }
  void TearDown() override {
    audio::setBackend(nullptr);
    audio::setPathResolver({});
  }
  audio::RecordingBackend* rec = nullptr;
};

}  // namespace

TEST_F(AudioRecording, MusicAndEffectCallsReachTheBackend) {
  audio::setPathResolver([](const std::string& p) { return "/pkg/" + p; });
  audio::preloadMusic("music/bgm.m4a");
  audio::playMusic("music/bgm.m4a");
  EXPECT_TRUE(audio::isMusicPlaying());
  audio::pauseMusic();
  audio::resumeMusic();
  audio::playMusic("music/once.m4a", false);
  audio::stopMusic();
  EXPECT_FALSE(audio::isMusicPlaying());
  audio::preloadEffect("music/davuduzi8.m4a");
  EXPECT_GT(audio::playEffect("music/davuduzi8.m4a"), 0);
  audio::stopAllEffects();
  // Music loops unless told otherwise, so the first play is recorded as "loop" and the one passing
  // false as "once".
  EXPECT_EQ(rec->calls,
            (std::vector<std::string>{"preloadMusic /pkg/music/bgm.m4a", "playMusic /pkg/music/bgm.m4a loop",
                                      "pauseMusic", "resumeMusic", "playMusic /pkg/music/once.m4a once",
                                      "stopMusic release", "preloadEffect /pkg/music/davuduzi8.m4a",
                                      "playEffect /pkg/music/davuduzi8.m4a", "stopAllEffects"}));
}

TEST_F(AudioRecording, AnUndecodableFileIsReportedOnceAndPlayGoesOn) {
  rec->undecodable.insert("music/voice.aac");
  testing::internal::CaptureStderr();
  audio::preloadEffect("music/voice.aac");
  EXPECT_EQ(audio::playEffect("music/voice.aac"), 0);
  EXPECT_EQ(audio::playEffect("music/voice.aac"), 0);
  audio::playMusic("music/voice.aac");
  std::string log = testing::internal::GetCapturedStderr();
  // Four attempts, by preload, effect and music calls alike, share a single report.
  EXPECT_EQ(count(log, "music/voice.aac"), 1u) << log;
  EXPECT_FALSE(audio::isMusicPlaying());
  EXPECT_GT(audio::playEffect("music/other.m4a"), 0);  // other sounds still play
}

TEST(AudioSdlMixer, PlaysWavContentStoredUnderTheM4aNameAndRejectsAac) {
  TempDir dir;
  writeWav(dir.path() / "bgm.m4a");
  {
    std::ofstream aac(dir.path() / "voice.m4a", std::ios::binary);
    // The literal is split after \x20 because a hex escape takes in every hex digit that follows,
    // and the f of "ftyp" is one.
    const char header[] =
        "\0\0\0\x20"
        "ftypM4A \0\0\0\0M4A mp42isom\0\0\0\0";
    // Uses sizeof since the header contains zero bytes, at which a string length would stop.
    aac.write(header, sizeof header);
  }
  // Has to be set before the backend is used, so that SDL finds it when it opens its audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card in a test
  audio::setBackend(std::make_unique<audio::SdlMixerBackend>());
  audio::resetReports();
  testing::internal::CaptureStderr();
  audio::playMusic((dir.path() / "bgm.m4a").string());
  bool playing = audio::isMusicPlaying();
  audio::preloadEffect((dir.path() / "bgm.m4a").string());
  audio::playEffect((dir.path() / "voice.m4a").string());
  audio::playEffect((dir.path() / "voice.m4a").string());
  audio::playEffect((dir.path() / "missing.m4a").string());
  audio::stopAllEffects();
  audio::stopMusic();
  std::string log = testing::internal::GetCapturedStderr();
  audio::setBackend(nullptr);
  // The skip returns at once, so the capture is ended and the backend removed before it. The
  // playing state was saved earlier and is checked only after this line, so a machine without
  // audio skips instead of failing.
  if (log.find("no audio device") != std::string::npos) GTEST_SKIP() << "no audio driver here: " << log;
  EXPECT_TRUE(playing);
  EXPECT_EQ(count(log, "voice.m4a"), 1u) << log;
  EXPECT_EQ(count(log, "missing.m4a"), 1u) << log;
  EXPECT_EQ(count(log, "bgm.m4a"), 0u) << log;
}

TEST_F(AudioRecording, PackageNamesResolveThroughTheSearchPaths) {
  TempDir dir;
  fs::create_directories(dir.path() / "music");
  writeWav(dir.path() / "music" / "intro_huangzi.m4a");
  auto* files = engine::FileUtils::getInstance();
  auto saved = files->getSearchPaths();
  files->setSearchPaths({dir.path().string() + "/"});
  audio::playEffect("music/intro_huangzi.m4a");
  audio::playEffect("music/none.m4a");
  // The search paths belong to a singleton, so they are restored before the ASSERT below, which
  // can leave the test early.
  files->setSearchPaths(saved);
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[0], "playEffect " + (dir.path() / "music" / "intro_huangzi.m4a").string());
  // A name found in no search path reaches the backend unchanged.
  EXPECT_EQ(rec->calls[1], "playEffect music/none.m4a");
}
