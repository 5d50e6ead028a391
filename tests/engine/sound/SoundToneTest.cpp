// A one-second 1 kHz tone played at volume 0.5 with a half-second pause, through the null
// device with the clock moved by hand and through the tone program on SDL's disk driver: what
// comes out has the tone's frequency, the volume's level and the pause's silence.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/sound/PlayingCoreFixture.h"
#include "engine/sound/ToneCheck.h"
#include "sound/SoundHandle.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
struct Tone : XNTest::PlayingCore {};
}  // namespace

TEST_F(Tone, NullDevicePlaysTheTone) {
  Sound s;
  s.create(file(16, 1, 44100, 1), false, 0.5f);
  s.play();
  play(22050);
  s.pause();
  play(22050);
  s.play();
  play(44100 + 9172);
  EXPECT_FALSE(s.is());  // ended
  XNTest::ExpectPausedTone(heard, 44100, 0.03);
}

TEST(SoundTone, DiskDriverPlaysTheTone) {
  XNTest::TempFolder folder;
  const std::string wav = folder / "tone.wav";
  {
    XNTest::Bytes bytes = XNTest::WavFile(16, 1, 44100, XNTest::Pcm16(XNTest::Sine(44100, 1, 44100, 1000)));
    std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  }
  const std::string raw = std::string(XNTest::OutputDir) + "/sound-tone.raw";
  std::filesystem::create_directories(XNTest::OutputDir);
  std::filesystem::remove(raw);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "' '" +
                        exe.substr(0, exe.rfind('/') + 1) + "xn_sound_tone' '" + wav + "' 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(raw, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  XNTest::Samples heard(bytes.size() / 2);
  std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
  // The device plays in real time beside other work: the pause may differ by a few buffers.
  XNTest::ExpectPausedTone(heard, 44100, 0.1);
}
