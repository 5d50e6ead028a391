// How the two programs open sound files: the tutorial tries the decoders in order, the editor
// reads the first bytes and also plays WebM audio and MP3 data in a WAV container, numbers the
// kinds its own way, seeks FLAC at the next read, and rounds an averaged Vorbis bit rate up.
#include <gtest/gtest.h>

#include "base/Variant.h"
#include "file/File.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundKinds.h"
#include "sound/SoundStream.h"
#include "sound/WebmFile.h"
#include "support/SoundFixtures.h"
#include "support/WebmFixtures.h"

using namespace XN;
using namespace XNTest;

namespace {
// MP3 frames as the data chunk of a WAV file whose "fmt " says MPEG layer 3 (0x55).
Bytes SoundOpenMp3InWav(const Bytes &mp3, int channels, int frequency) {
  return MemFileBytes([&](File &f) {
    f.put("RIFF", 4);
    f.putUInt(UInt(4 + 8 + 30 + 8 + mp3.size()));
    f.put("WAVEfmt ", 8);
    f.putUInt(30);
    f.putPacked(UShort(0x55), UShort(channels), UInt(frequency), UInt(16000), UShort(1), UShort(0));
    f.putPacked(UShort(12), UShort(1), UInt(2), UShort(417), UShort(1), UShort(1393));  // MPEGLAYER3WAVEFORMAT's extra
    f.put("data", 4);
    f.putUInt(UInt(mp3.size()));
    f.put(mp3.data(), Int(mp3.size()));
  });
}

// A 10-byte ID3v2 tag with nothing in it, before the MP3 frames.
Bytes SoundOpenId3(const Bytes &mp3) { return Join({'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, mp3); }

struct SoundOpenOf {
  Int kind;
  SoundStreamInfo info;
  Bytes pcm;
};
SoundOpenOf SoundOpenRead(const Bytes &file) {
  SoundStream s;
  SoundOpenOf r{-1, {}, {}};
  if (!s.openMem(file.data(), Int(file.size()))) return r;
  r.kind = s.kind();
  r.info = s.info();
  r.pcm = ReadAll(s);
  return r;
}
}  // namespace

// Which kind each file opens as, by program; -1: the open fails.
TEST(SoundOpenVariants, KindsByFirstBytes) {
  const bool editor = EditorBuild();
  const Samples mono = Sine(22050, 1, 22050, 440), stereo48 = Sine(24000, 2, 48000, 440);
  const Bytes mp3 = Mp3File(mono, 1, 22050);
  Bytes noise(5000);
  for (size_t i = 0; i < noise.size(); i++) noise[i] = Byte(i * 37 + 11);
  const struct {
    const char *what;
    Bytes file;
    Int tutorial, editor;
    const char *name;
  } cases[] = {
      {"RIFF PCM", WavFile(16, 1, 22050, Pcm16(mono)), SOUND_WAV, SOUND_WAV, "WAV"},
      {"RIFF 0x55", SoundOpenMp3InWav(mp3, 1, 22050), -1, SOUND_EDITOR_MP3, "MP3"},
      {"OggS Vorbis", VorbisFile(mono, 1, 22050), SOUND_VORBIS, SOUND_VORBIS, "Vorbis"},
      {"OggS Opus", OggOpusFile(stereo48, 2), SOUND_OPUS, SOUND_OPUS, "Opus"},
      {"EBML Opus", WebmOpusBytes(stereo48, 2), -1, SOUND_WEBM_OPUS, "Opus"},
      {"EBML Vorbis", WebmVorbisBytes(Sine(16000, 1, 16000, 440), 1, 16000), -1, SOUND_WEBM_VORBIS, "Vorbis"},
      {"fLaC", FlacFile(mono, 1, 22050), SOUND_FLAC, SOUND_FLAC, "Flac"},
      {"ID3", SoundOpenId3(mp3), SOUND_MP3, SOUND_EDITOR_MP3, "MP3"},
      {"frame sync", mp3, SOUND_MP3, SOUND_EDITOR_MP3, "MP3"},
      {"anything else", noise, -1, -1, nullptr},
      {"three bytes", Bytes({'R', 'I', 'F'}), -1, -1, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Int expect = editor ? c.editor : c.tutorial;
    const SoundOpenOf got = SoundOpenRead(c.file);
    EXPECT_EQ(got.kind, expect);
    if (expect >= 0) {
      EXPECT_STREQ(SoundCodecName(expect), c.name);
      EXPECT_FALSE(got.pcm.empty());
    }
  }
  // The numbering of each program.
  const char *names[] = {nullptr, "WAV", "Flac", "Vorbis", "Opus", editor ? "Vorbis" : "MP3", editor ? "Opus" : "Dynamic",
                         editor ? "MP3" : nullptr, editor ? "Dynamic" : nullptr, nullptr};
  for (Int k = 0; k < 10; k++) EXPECT_STREQ(SoundCodecName(k), names[k]) << k;
  EXPECT_EQ(SoundKindMp3(), editor ? 7 : 5);
  EXPECT_EQ(SoundKindDynamic(), editor ? 8 : 6);
}

// MP3 data in a WAV file decodes as the same frames on their own do (the editor's build).
TEST(SoundOpenVariants, Mp3InWavPlays) {
  const Samples src = Sine(44100, 2, 44100, 1000);
  const Bytes mp3 = Mp3File(src, 2, 44100);
  // A chunk after the data that the MP3 decoder must not read.
  const Bytes wav = Join(SoundOpenMp3InWav(mp3, 2, 44100), {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'});
  const SoundOpenOf in_wav = SoundOpenRead(wav), alone = SoundOpenRead(mp3);
  if (!EditorBuild()) {  // the tutorial's WAV reader takes PCM only
    EXPECT_EQ(in_wav.kind, -1);
    return;
  }
  ASSERT_EQ(in_wav.kind, SOUND_EDITOR_MP3);
  EXPECT_EQ(in_wav.info.frequency, 44100);
  EXPECT_EQ(in_wav.info.channels, 2);
  EXPECT_EQ(in_wav.info.size, alone.info.size);
  EXPECT_EQ(in_wav.pcm, alone.pcm);
  EXPECT_EQ(in_wav.pcm.size(), size_t(44100 * 4));
}

// A looping FLAC stream reads to its end and seeks back to 0: both passes are whole; a seek into
// a frame starts there (in the editor the seek happens at the read).
TEST(SoundOpenVariants, FlacLoopsAndSeeksWithoutLosingSamples) {
  const Samples src = Ramp(30000, 2);
  const Bytes pcm = Pcm16(src), file = FlacFile(src, 2, 44100);
  SoundStream s;
  ASSERT_TRUE(s.openMem(file.data(), Int(file.size())));
  for (int pass = 0; pass < 3; pass++) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(ReadAll(s, 3000), pcm);
    ASSERT_TRUE(s.seek(0));
  }
  ASSERT_TRUE(s.seek(10001 * 4));
  EXPECT_EQ(ReadAll(s, 1000), Bytes(pcm.begin() + 10001 * 4, pcm.end()));
  // Two seeks before a read: the last one counts.
  ASSERT_TRUE(s.seek(500 * 4));
  ASSERT_TRUE(s.seek(20000 * 4));
  EXPECT_EQ(ReadAll(s, 7), Bytes(pcm.begin() + 20000 * 4, pcm.end()));
}

// The averaged Vorbis bit rate ((upper + lower) / 2) rounds half up in the editor's build.
TEST(SoundOpenVariants, AveragedVorbisBitRate) {
  VorbisPacketsOf v = VorbisPackets(Sine(16000, 1, 16000, 440), 1, 16000);
  // The identification header (after the lacing bytes 2, n1, n2): "\x01vorbis", version (4),
  // channels (1), rate (4), then the maximum, nominal and minimum bit rates.
  const size_t id = 3, rates = id + 7 + 4 + 1 + 4;
  ASSERT_EQ(v.codecPrivate[id], 1);
  const Int upper = 96001, nominal = 0, lower = 64000;
  for (int i = 0; i < 4; i++) {
    v.codecPrivate[rates + size_t(i)] = Byte(upper >> (8 * i));
    v.codecPrivate[rates + 4 + size_t(i)] = Byte(nominal >> (8 * i));
    v.codecPrivate[rates + 8 + size_t(i)] = Byte(lower >> (8 * i));
  }
  WebmSpec spec;
  spec.timecodeScale = 62500;
  spec.tracks.push_back({1, 2, "A_VORBIS", v.codecPrivate, 0, 0, 16000, 1});
  spec.clusters.push_back({0, {}});
  for (size_t i = 0; i < v.packets.size(); i++) spec.clusters[0].blocks.push_back({1, int16_t(v.firstSample[i]), {v.packets[i]}});
  const Bytes bytes = WebmFileBytes(spec);
  File f(bytes.data(), Int(bytes.size()));
  SoundStreamInfo info;
  Int kind = 0;
  ASSERT_TRUE(WebmAudioOpen(f, info, kind));
  EXPECT_EQ(info.bitRate, EditorBuild() ? 80001 : 80000);
  EXPECT_EQ(VorbisBitRate(0, 96001, 64000), EditorBuild() ? 80001 : 80000);
  EXPECT_EQ(VorbisBitRate(128000, 96001, 64000), 128000);
  EXPECT_EQ(VorbisBitRate(0, 0, 64000), 0);
}
