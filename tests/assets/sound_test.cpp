// The built-in tones: well-formed MPEG audio from the first byte to the last, short, mono,
// and something the system's MCI player (which plays them at the end of a countdown) accepts.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/resource_bytes.h"
#include "tests/support/test_environment.h"

namespace tovik {
namespace {

struct ToneFacts {
  bool id3v24 = false;    // starts with an ID3v2.4 tag
  size_t firstFrame = 0;  // offset of the first MPEG frame
  int frames = 0;
  bool mpeg1 = true;
  bool mono = true;
  double seconds = 0;
  std::string fault;  // empty when the whole file is tag + frames (+ an optional ID3v1 tag)
};

int SynchsafeAt(const Bytes& b, size_t at) {
  return (b[at] & 0x7F) << 21 | (b[at + 1] & 0x7F) << 14 | (b[at + 2] & 0x7F) << 7 |
         (b[at + 3] & 0x7F);
}

// Walks every Layer III frame header from the start of the audio to the end of the file.
ToneFacts ReadTone(const Bytes& b) {
  static const int kBitrates[2][15] = {
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},        // MPEG-2 and 2.5
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};  // MPEG-1
  static const int kRates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  ToneFacts facts;
  size_t at = 0;
  if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    facts.id3v24 = b[3] == 4;
    at = 10 + SynchsafeAt(b, 6) + ((b[5] & 0x10) ? 10 : 0);
  }
  facts.firstFrame = at;
  while (at < b.size()) {
    if (b.size() - at == 128 && b[at] == 'T' && b[at + 1] == 'A' && b[at + 2] == 'G') break;
    if (b.size() - at < 4 || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) {
      facts.fault = "no frame sync at offset " + std::to_string(at);
      return facts;
    }
    const int version = (b[at + 1] >> 3) & 3, layer = (b[at + 1] >> 1) & 3;
    const int bitrateIndex = b[at + 2] >> 4, rateIndex = (b[at + 2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
      facts.fault = "bad frame header at offset " + std::to_string(at);
      return facts;
    }
    const bool mpeg1 = version == 3;
    const int rate = kRates[version][rateIndex];
    const int bitrate = kBitrates[mpeg1][bitrateIndex] * 1000;
    const int padding = (b[at + 2] >> 1) & 1;
    facts.mpeg1 = facts.mpeg1 && mpeg1;
    facts.mono = facts.mono && (b[at + 3] >> 6) == 3;
    facts.seconds += (mpeg1 ? 1152.0 : 576.0) / rate;
    ++facts.frames;
    at += (mpeg1 ? 144 : 72) * bitrate / rate + padding;
  }
  if (at > b.size()) facts.fault = "last frame runs past the end";
  return facts;
}

struct Tone {
  const char* name;
  bool tagged;
};

constexpr Tone kTones[] = {{"BELL", true}, {"VOICE", true}, {"PIANO1", true}, {"PIANO2", false}};

TEST(Tones, AreWholeShortMonoMpegStreams) {
  for (const Tone& tone : kTones) {
    SCOPED_TRACE(tone.name);
    const Bytes bytes = ResourceBytes(tone.name);
    ASSERT_FALSE(bytes.empty());
    const ToneFacts facts = ReadTone(bytes);
    EXPECT_EQ(facts.fault, "");
    EXPECT_EQ(facts.id3v24, tone.tagged);
    if (!tone.tagged) {
      EXPECT_EQ(facts.firstFrame, 0u) << "bare frames from the first byte";
    }
    EXPECT_TRUE(facts.mpeg1);
    EXPECT_TRUE(facts.mono);
    EXPECT_GE(facts.seconds, 1.0);
    EXPECT_LE(facts.seconds, 5.0);
    EXPECT_LT(bytes.size(), 64u * 1024u);
  }
}

TEST(Tones, FrameWalkCatchesATruncatedFile) {
  Bytes bytes = ResourceBytes("PIANO1");
  ASSERT_GT(bytes.size(), 1000u);
  bytes.resize(bytes.size() - 100);
  EXPECT_NE(ReadTone(bytes).fault, "");
}

// MCI, as the program plays the tones, reports each one's length. Gives the reply, or
// "error N" when the command fails.
std::string Mci(const std::string& command) {
  char reply[128] = {};
  const MCIERROR error = mciSendStringA(command.c_str(), reply, sizeof reply, nullptr);
  return error == 0 ? std::string(reply) : "error " + std::to_string(error);
}

TEST(Tones, MciOpensEachAndReportsItsLength) {
  const std::string folder = test::EnvironmentValue("TOVIK_TEST_TMP");
  ASSERT_FALSE(folder.empty()) << "run through tools/test.sh";
  for (const Tone& tone : kTones) {
    SCOPED_TRACE(tone.name);
    const Bytes bytes = ResourceBytes(tone.name);
    const std::string path = folder + "\\tone_" + tone.name + ".mp3";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    const std::string opened = Mci("open \"" + path + "\" type mpegvideo alias tone_test");
    std::string length = opened;
    if (opened.rfind("error", 0) != 0) {
      Mci("set tone_test time format milliseconds");
      length = Mci("status tone_test length");
      Mci("close tone_test");
    }
    DeleteFileA(path.c_str());
    const double expected = ReadTone(bytes).seconds * 1000;
    EXPECT_NEAR(std::atof(length.c_str()), expected, 300) << "MCI length " << length;
  }
}

}  // namespace
}  // namespace tovik
