// The simulated mixer of the headless back end: channel choice, lengths on
// the engine clock, loops, pause and the trace lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/runtime.h"

namespace fs = std::filesystem;

namespace {

// Checks the simulated mixer by playing two generated silent files and moving the engine clock
// forward in set steps. Each test gets its own temporary folder and a headless engine with beep
// (500 ms) and tune (2000 ms) loaded, so expected channel numbers start from an idle mixer. After
// runFor the tests ask for the state of a channel or look for lines in the engine's trace. Those
// lines begin with the clock time in milliseconds, which is why exact times stand in the expected
// text.
fs::path makeTempDir() {
  std::string templ = (fs::temp_directory_path() / "tarvello-audio-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}

// A silent mono 16-bit WAV file of the given length.
void writeWav(const fs::path& file, int ms) {
  const std::uint32_t rate = 22050;
  // Two bytes a sample: 500 ms gives 11025 samples and 22050 bytes. The product rate * ms is 32
  // bits wide, so lengths must stay below about 194 s.
  std::uint32_t samples = rate * ms / 1000, data = samples * 2;
  std::ofstream out(file, std::ios::binary);
  // Writes the number in the machine's own byte order, which fits the WAV format on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size does not count its own first 8 bytes: the header has 44, so 36 plus the data
  // remain.
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data);
  std::vector<char> zeros(data, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class AudioTest : public ::testing::Test {
 protected:
  fs::path dir;
  eng::SoundHandle beep, tune;
  void SetUp() override {
    dir = makeTempDir();
    fs::create_directories(dir / "assets");
    writeWav(dir / "assets" / "beep.wav", 500);
    writeWav(dir / "assets" / "tune.wav", 2000);
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.dataDir = (dir / "data").string();
    cfg.assetDir = (dir / "assets").string();
    // The tests compare trace lines, so the engine has to keep them.
    cfg.keepTrace = true;
    eng::initEngine(cfg);
    beep = eng::loadSound("beep.wav");
    tune = eng::loadSound("tune.wav");
  }
  void TearDown() override {
    // The engine goes down before its folder does. The error code makes a failed removal pass
    // quietly instead of throwing.
    eng::shutdownEngine();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  bool traced(const std::string& line) {
    for (auto& l : eng::traceLines())
      if (l == line) return true;
    return false;
  }
  std::string traceDump() {
    std::string s;
    for (auto& l : eng::traceLines()) s += l + "\n";
    return s;
  }
};

TEST_F(AudioTest, LengthsAreReadFromTheFilesOnce) {
  EXPECT_NEAR(eng::soundLengthMs(beep), 500, 2);
  EXPECT_NEAR(eng::soundLengthMs(tune), 2000, 2);
  // Loading the same name again must give the same handle, not a second copy.
  EXPECT_EQ(eng::loadSound("beep.wav"), beep);
  EXPECT_EQ(eng::soundFile(beep), "beep.wav");
}

TEST_F(AudioTest, UnnumberedPlaysTakeIdleChannelsAfterTheReservedOnes) {
  eng::reserveChannels(6);
  EXPECT_EQ(eng::reservedChannels(), 6);
  // Channels 1 to 6 are set aside, so the search begins at 7.
  EXPECT_EQ(eng::playSound(beep), 7);
  EXPECT_EQ(eng::playSound(beep), 8);  // 7 is still sounding
  EXPECT_TRUE(traced("0 sound beep.wav channel=7 loops=0")) << traceDump();
  EXPECT_TRUE(traced("0 sound beep.wav channel=8 loops=0")) << traceDump();
  // A numbered play may use a reserved channel.
  EXPECT_EQ(eng::playSound(tune, -1, 1), 1);
  EXPECT_EQ(eng::channelSound(1), "tune.wav");
  // Every unreserved channel busy: nothing plays.
  for (int c = 9; c <= eng::kNumChannels; ++c) EXPECT_EQ(eng::playSound(tune, -1), c);
  // An answer of 0 means no channel was found. The clock has not moved, so 7 and 8 still sound,
  // and the endless loops hold the channels from 9 up.
  EXPECT_EQ(eng::playSound(beep), 0);
}

TEST_F(AudioTest, OneShotFreesItsChannelAfterItsLengthAndLoopsLastLonger) {
  EXPECT_EQ(eng::playSound(beep, 0), 1);
  EXPECT_EQ(eng::playSound(beep, 2), 2);  // three times: 1500 ms
  eng::runFor(450);
  EXPECT_TRUE(eng::channelPlaying(1));
  // The clock is now at about 550 ms: past the 500 of channel 1, well short of the 1500 of channel
  // 2.
  eng::runFor(100);
  EXPECT_FALSE(eng::channelPlaying(1));
  EXPECT_EQ(eng::channelSound(1), "");
  EXPECT_TRUE(eng::channelPlaying(2));
  EXPECT_EQ(eng::playSound(beep), 1);  // the freed channel is taken again
  // 550 + 1000 = 1550 ms, just past the end of channel 2.
  eng::runFor(1000);
  EXPECT_FALSE(eng::channelPlaying(2));
}

TEST_F(AudioTest, EndlessLoopStaysUntilStoppedAndStopsTrace) {
  EXPECT_EQ(eng::playSound(beep, -1, 3), 3);
  eng::runFor(10000);
  EXPECT_TRUE(eng::channelPlaying(3));
  // A new sound on a busy channel replaces the old one.
  eng::playSound(tune, 0, 3);
  EXPECT_EQ(eng::channelSound(3), "tune.wav");
  eng::stopChannel(3);
  EXPECT_FALSE(eng::channelPlaying(3));
  eng::playSound(beep, -1, 4);
  eng::playSound(beep, -1, 5);
  // Channel 0 addresses all channels at once, and the trace shows this as one line with
  // channel=all.
  eng::stopChannel(0);
  EXPECT_FALSE(eng::channelPlaying(0));
  const auto& t = eng::traceLines();
  ASSERT_GE(t.size(), 2u);
  EXPECT_NE(t[t.size() - 1].find(" stop channel=all"), std::string::npos) << traceDump();
  EXPECT_TRUE(traced("10000 stop channel=3")) << traceDump();
}

TEST_F(AudioTest, PausedTimeDoesNotCountAndPauseResumeVolumeTrace) {
  eng::playSound(beep, 0, 2);
  eng::runFor(200);
  eng::pauseAll();
  eng::runFor(1000);
  EXPECT_TRUE(eng::channelPlaying(2));
  eng::resumeAll();
  // 200 ms before the pause and 250 after it make 450 played, still under 500. The next 100 bring
  // it to 550 and end the sound.
  eng::runFor(250);
  EXPECT_TRUE(eng::channelPlaying(2));
  eng::runFor(100);
  EXPECT_FALSE(eng::channelPlaying(2));
  eng::setVolume(3, 0.7);
  EXPECT_DOUBLE_EQ(eng::volume(3), 0.7);
  EXPECT_DOUBLE_EQ(eng::volume(4), 1.0);
  EXPECT_TRUE(traced("200 audio pause")) << traceDump();
  // The engine clock itself runs on during the pause, so the resume is traced at 200 + 1000 =
  // 1200.
  EXPECT_TRUE(traced("1200 audio resume")) << traceDump();
  bool vol = false;
  // Just the end of the line is compared, which leaves the time open.
  for (auto& l : eng::traceLines()) vol = vol || l.ends_with(" volume channel=3 0.7");
  EXPECT_TRUE(vol) << traceDump();
}

TEST_F(AudioTest, MissingFilePlaysNothingButIsTraced) {
  auto none = eng::loadSound("nowhere.ogg");
  // A missing file still gives a handle, so callers can play it without a null test.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(eng::soundFile(none), "nowhere.ogg");
  EXPECT_EQ(eng::playSound(none, -1, 2), 2);
  EXPECT_TRUE(traced("0 sound nowhere.ogg channel=2 loops=-1")) << traceDump();
  EXPECT_FALSE(eng::channelPlaying(2));
  // The missing sound goes through the usual channel choice and reports the first idle channel,
  // although nothing is heard.
  EXPECT_EQ(eng::playSound(none), 1);
}

}  // namespace
