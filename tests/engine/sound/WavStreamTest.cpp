// WAV streams: the header reader with its refusals, the header writer byte for byte, the four
// PCM forms read sample for sample, the same file from every source, seeks, damaged files, and
// the stream kinds, file information and dynamic sources that every kind shares.
#include <gtest/gtest.h>

#include "engine/sound/SoundTestFiles.h"
#include "sound/SoundFileInfo.h"
#include "sound/SoundKinds.h"
#include "sound/WavHeader.h"

using namespace XN;
using namespace XNTest;

namespace {
// Little-endian words and chunks for hand-made headers.
void Put32(Bytes &b, UInt v) {
  // The low byte goes first: the shift brings each byte down and the cast keeps its 8 bits, so
  // 1036 (0x40C) is stored as 0C 04 00 00.
  for (int i = 0; i < 4; i++) b.push_back(Byte(v >> (8 * i)));
}
void Put16(Bytes &b, UShort v) {
  b.push_back(Byte(v));
  b.push_back(Byte(v >> 8));
}
// A chunk of the body, its size field `size` when given (>= 0).
void Chunk(Bytes &b, const char *id, const Bytes &body, long long size = -1) {
  // Exactly four characters are copied, so a shorter id needs its trailing space, as in "fmt ". No
  // pad byte follows an odd body; the caller has to push it.
  b.insert(b.end(), id, id + 4);
  // A given size changes the field alone while the body still goes in whole, so the two can
  // disagree on purpose. The parameter is a long long so that 0xFFFFFFFF stays a size and is not
  // taken for the -1 default.
  Put32(b, size < 0 ? UInt(body.size()) : UInt(size));
  b.insert(b.end(), body.begin(), body.end());
}
// The 16 bytes of a fmt body, then `extra` zero bytes from the resize. The byte rate and frame
// size are derived: 2 channels at 8000 Hz and 16 bits give 32000 and 4.
Bytes Fmt(UShort channels, UInt frequency, UShort bits, int extra = 0, UShort tag = 1) {
  Bytes f;
  Put16(f, tag);
  Put16(f, channels);
  Put32(f, frequency);
  Put32(f, frequency * channels * bits / 8);
  Put16(f, UShort(channels * bits / 8));
  Put16(f, bits);
  f.resize(f.size() + size_t(extra));
  return f;
}
// The size field counts what comes after it, the four letters of WAVE and the chunks, hence the +
// 4.
Bytes Riff(const Bytes &chunks) {
  Bytes b = {'R', 'I', 'F', 'F'};
  Put32(b, UInt(chunks.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  return Join(b, chunks);
}

// Held by value, because the stream inside Open is gone once it returns.
struct Opened {
  Bool ok;
  SoundStreamInfo info;
  Bytes data;
};
Opened Open(const Bytes &file) {
  SoundStream s;
  // A braced list is evaluated from left to right, so openMem has run before info() is asked.
  Opened o{s.openMem(file.data(), Int(file.size())), s.info(), {}};
  // Read even after a refusal, so each refused file also exercises reading from a closed stream.
  o.data = ReadAll(s);
  if (!o.ok) {
    EXPECT_EQ(s.kind(), 0);
  }
  return o;
}
}  // namespace

TEST(WavStream, EachPcmFormReadsSampleForSample) {
  const Samples sine = Sine(3000, 2, 22050, 1000);
  struct Case {
    int bits, channels;
  } cases[] = {{8, 1}, {8, 2}, {16, 1}, {16, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels");
    // Mono gets its own sine of 3000 frames, so the length in seconds is the same in all four
    // cases and only the byte counts differ: 3000 for 8-bit mono, 12000 for 16-bit stereo.
    const Samples src = c.channels == 2 ? sine : Sine(3000, 1, 22050, 1000);
    const Bytes data = c.bits == 8 ? Pcm8(src) : Pcm16(src);
    const Bytes file = WavFile(c.bits, c.channels, 22050, data);
    SoundStream s;
    ASSERT_TRUE(s.openMem(file.data(), Int(file.size())));
    EXPECT_EQ(s.kind(), SOUND_WAV);
    EXPECT_EQ(s.info().bytes, c.bits / 8);
    EXPECT_EQ(s.info().channels, c.channels);
    EXPECT_EQ(s.info().block, c.bits / 8 * c.channels);
    EXPECT_EQ(s.info().frequency, 22050);
    EXPECT_EQ(s.info().size, Long(data.size()));
    EXPECT_EQ(s.info().bitRate, 22050 * c.bits * c.channels);
    EXPECT_FLOAT_EQ(s.info().length(), 3000.0f / 22050);
    EXPECT_TRUE(ReadAll(s, 1000) == data);
    EXPECT_TRUE(ExpectSameFromEverySource(file, "wav") == data);
    ExpectSeeks(file, data, true);
  }
}

TEST(WavStream, SaveHeaderByteForByte) {
  const Bytes got = MemFileBytes([](File &f) { EXPECT_TRUE(WavSaveHeader(f, 16, 2, 44100, 1000)); });
  Bytes want = {'R', 'I', 'F', 'F'};
  // The header is 44 bytes; without the first 8 it leaves 36, and 36 + 1000 bytes of data make
  // 1036.
  Put32(want, 1036);
  want.insert(want.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(want, 16);
  Put16(want, 1);
  Put16(want, 2);
  Put32(want, 44100);
  // Bytes per second: 44100 frames of 4 bytes.
  Put32(want, 176400);
  Put16(want, 4);
  Put16(want, 16);
  want.insert(want.end(), {'d', 'a', 't', 'a'});
  Put32(want, 1000);
  EXPECT_EQ(got, want);
}

TEST(WavStream, HeaderChunks) {
  const Bytes pcm = Pcm16(Ramp(50, 2));
  Bytes list_first, data_first, odd_chunk, short_fmt, past_end, streaming, fmt_past_end, no_data, float_tag, three;
  Chunk(list_first, "LIST", Bytes(26, 'i'));
  Chunk(list_first, "fmt ", Fmt(2, 8000, 16, 2));  // 18 bytes, as some writers make it
  Chunk(list_first, "data", pcm);
  Chunk(data_first, "data", pcm);
  Chunk(data_first, "fmt ", Fmt(2, 8000, 16));
  Chunk(odd_chunk, "fmt ", Fmt(2, 8000, 16));
  // Chunk writes size 3 and three bytes, so a reader that skips by the size alone lands on the pad
  // byte pushed below instead of on "data".
  Chunk(odd_chunk, "junk", Bytes(3, 'j'));
  odd_chunk.push_back(0);  // the pad byte after an odd size
  Chunk(odd_chunk, "data", pcm);
  // `odd` is kept apart because the "not RIFF" case reuses it from its fifth byte on: that file
  // differs from an accepted one in a single letter.
  const Bytes fmt = Fmt(2, 8000, 16), odd = Riff(odd_chunk);
  // 14 bytes leave out the last field, the bits per sample.
  Chunk(short_fmt, "fmt ", Bytes(fmt.begin(), fmt.begin() + 14));
  Chunk(short_fmt, "data", pcm);
  Chunk(past_end, "fmt ", Fmt(2, 8000, 16));
  // The chunk claims 4000 bytes where 8 are left, and no data chunk comes after it.
  Chunk(past_end, "junk", Bytes(8, 'j'), 4000);
  Chunk(fmt_past_end, "fmt ", Fmt(2, 8000, 16), 400);
  Chunk(streaming, "fmt ", Fmt(2, 8000, 16));
  // A frame is 4 bytes here, so the one byte joined to the samples completes none and has to be
  // dropped from the size.
  Chunk(streaming, "data", Join(pcm, {1}), 0xFFFFFFFF);  // the size left by a streaming writer; half a frame at the end
  Chunk(no_data, "fmt ", Fmt(2, 8000, 16));
  // The tag is what gets this refused, not the width: 32-bit samples from WavFile open in the test
  // of wide samples below.
  Chunk(float_tag, "fmt ", Fmt(2, 8000, 32, 0, 3));
  Chunk(float_tag, "data", pcm);
  Chunk(three, "fmt ", Fmt(3, 8000, 16));
  Chunk(three, "data", pcm);
  struct Case {
    const char *what;
    Bytes file;
    Bool opens;
  } cases[] = {
      {"LIST before an 18-byte fmt", Riff(list_first), true},
      {"data before fmt", Riff(data_first), false},
      {"odd chunk with its pad byte", Riff(odd_chunk), true},
      {"fmt shorter than 16 bytes", Riff(short_fmt), false},
      {"chunk past the end", Riff(past_end), false},
      {"fmt past the end", Riff(fmt_past_end), false},
      {"data size past the end", Riff(streaming), true},
      {"no data chunk", Riff(no_data), false},
      {"not PCM", Riff(float_tag), false},
      {"three channels", Riff(three), false},
      {"not RIFF", Join({'R', 'I', 'F', 'X'}, Bytes(odd.begin() + 4, odd.end())), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Opened o = Open(c.file);
    // Stops the whole test on a mismatch, since the checks below would compare the info and data
    // of the wrong outcome.
    ASSERT_EQ(o.ok, c.opens);
    if (!c.opens) {
      EXPECT_EQ(o.info.block, 0);
      continue;
    }
    EXPECT_EQ(o.info.channels, 2);
    EXPECT_EQ(o.info.frequency, 8000);
    EXPECT_EQ(o.info.size, Long(pcm.size()));  // the data's real length, in whole frames
    EXPECT_EQ(o.data, pcm);
  }
}

TEST(WavStream, WideSamplesOpenForTheVoiceToRefuse) {
  for (int bits : {24, 32}) {
    // Ten stereo frames: 60 bytes at 24 bits in frames of 6, 80 bytes at 32 bits in frames of 8.
    // The stream hands them out unconverted.
    const Opened o = Open(WavFile(bits, 2, 48000, Bytes(size_t(bits / 8 * 2 * 10), 7)));
    ASSERT_TRUE(o.ok) << bits;
    EXPECT_EQ(o.info.bytes, bits / 8);
    EXPECT_EQ(o.info.block, bits / 4);
    EXPECT_EQ(o.data.size(), size_t(bits / 8 * 2 * 10));
  }
}

TEST(WavStream, DamagedFilesFailOrEnd) { ExpectDamageHandled(WavFile(16, 2, 8000, Pcm16(Ramp(2000, 2)))); }

TEST(SoundStream, KindNames) {
  // The index is the kind, so the order of the names is part of the check. The nulls at 0 and 7
  // are the values just outside the named range.
  const char *want[] = {nullptr, "WAV", "Flac", "Vorbis", "Opus", "MP3", "Dynamic", nullptr};
  for (Int kind = 0; kind < 8; kind++) {
    CChar8 *name = SoundCodecName(kind);
    if (!want[kind]) {
      EXPECT_EQ(name, nullptr) << kind;
    } else {
      EXPECT_STREQ(name, want[kind]);
    }
  }
  EXPECT_EQ(SoundCodecName(-1), nullptr);
  EXPECT_EQ(SoundCodecName(255), nullptr);
}

TEST(SoundStream, MissingFileAndUnknownBytesLeaveItClosed) {
  TempFolder tmp;
  const Bytes text(300, 'x');
  const Str unknown = tmp.file("noise.bin", text);
  SoundStream s;
  // One stream takes all three names in turn, so each failed open must leave it fit for the next.
  // The last name is empty.
  for (const Str &name : {Name(tmp / "missing.wav"), unknown, Str()}) {
    EXPECT_FALSE(s.open(name));
    EXPECT_EQ(s.kind(), 0);
    EXPECT_EQ(s.info().size, 0);
    EXPECT_EQ(s.file().storage(), FILE_STORAGE_NONE);
    Byte b;
    // A closed stream may answer 0 or a negative number; either means that no byte was read.
    EXPECT_LE(s.read(&b, 1), 0);
  }
  EXPECT_FALSE(s.openMem(text.data(), Int(text.size())));
  UID id;
  EXPECT_FALSE(s.open(id.randomize()));
  SoundFileInfo info;
  EXPECT_FALSE(info.load(unknown));
  EXPECT_EQ(info.codec, 0);
  EXPECT_EQ(info.codecName(), nullptr);
  EXPECT_EQ(info.length, 0);
}

TEST(SoundStream, FileInfo) {
  TempFolder tmp;
  // 22050 one-byte frames at 11025 Hz last 2 seconds, and 11025 * 8 gives the 88200 bits per
  // second expected below.
  const Str name = tmp.file("tone.wav", WavFile(8, 1, 11025, Pcm8(Sine(22050, 1, 11025, 440))));
  SoundFileInfo info;
  ASSERT_TRUE(info.load(name));
  EXPECT_EQ(info.bytes, 1);
  EXPECT_EQ(info.bits, 8);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.frequency, 11025);
  EXPECT_EQ(info.size, 22050);
  EXPECT_EQ(info.bitRate, 88200);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  EXPECT_EQ(info.codec, SOUND_WAV);
  EXPECT_STREQ(info.codecName(), "WAV");
  // By identifier: the file named by its 24-character text.
  UID id;
  // One character more than the name, for the terminator; the copy into `narrow` leaves it out.
  Char text[UID::FileNameLength + 1];
  id.randomize().fileName(text);
  std::string narrow(text, text + UID::FileNameLength);
  tmp.file(narrow, WavFile(16, 1, 8000, Pcm16(Ramp(10, 1))));
  // The identifier carries no folder, so `in` has to stay alive across the open.
  InFolder in(tmp.path);
  SoundStream s;
  ASSERT_TRUE(s.open(id));
  // Ten mono samples of 2 bytes, which tells this file from the 22050 bytes of tone.wav beside it.
  EXPECT_EQ(s.info().size, 20);
}

namespace {
// A source of a ramp of bytes that counts the calls it receives.
struct CountingSource : SoundDataSource {
  // The format that create() reports. A test changes these fields before openDynamic, which makes
  // the call.
  Byte bits = 16, channels = 2;
  Int frequency = 44100;
  Long size = 4000, at = 0;
  int creates = 0, dels = 0, seeks = 0;
  Bool create(Byte &b, Byte &c, Int &f, Long &s, Int &rate) override {
    creates++;
    // Size and bit rate arrive as -1, for unknown. This source fills in the size and leaves the
    // rate untouched.
    EXPECT_EQ(s, -1);
    EXPECT_EQ(rate, -1);
    b = bits, c = channels, f = frequency, s = size;
    return true;
  }
  Bool seek(Long raw) override {
    seeks++;
    at = raw;
    return true;
  }
  Int read(Ptr data, Int n) override {
    Int done = 0;
    // Each byte is the low 8 bits of its own position, so the data show where they were read from.
    // A negative size has no end; otherwise the count falls short at the end and is then 0.
    for (; done < n && (size < 0 || at < size); done++, at++) static_cast<Byte *>(data)[done] = Byte(at);
    return done;
  }
  // Frees nothing: the tests keep their sources on the stack and look at the counters afterwards.
  void del() override { dels++; }
};
}  // namespace

TEST(SoundStream, DynamicSourceFormats) {
  // The frequency is tried on both sides of its range: 1 and 192000 are taken, 0 and 200000
  // refused.
  struct Case {
    Byte bits, channels;
    Int frequency;
    Bool taken;
  } cases[] = {{16, 2, 44100, true},   {8, 1, 1, true},       {16, 2, 192000, true}, {24, 2, 44100, false},
               {16, 2, 200000, false}, {16, 3, 44100, false}, {16, 0, 44100, false}, {16, 1, 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.bits) << " bits " << int(c.channels) << " ch " << c.frequency << " Hz");
    CountingSource src;
    src.bits = c.bits, src.channels = c.channels, src.frequency = c.frequency;
    {
      // The inner scope ends the stream before the last check. A refused source is released during
      // openDynamic, a taken one when the stream is destroyed, so both reach a count of one.
      SoundStream s;
      EXPECT_EQ(s.openDynamic(src), c.taken);
      EXPECT_EQ(src.creates, 1);
      EXPECT_EQ(src.dels, c.taken ? 0 : 1);
      if (c.taken) {
        EXPECT_EQ(s.kind(), SOUND_DYNAMIC);
        EXPECT_EQ(s.info().block, c.bits / 8 * c.channels);
        EXPECT_EQ(s.info().size, 4000);
      } else {
        EXPECT_EQ(s.kind(), 0);
      }
    }
    EXPECT_EQ(src.dels, 1);  // once, whether refused or closed
  }
}

TEST(SoundStream, DynamicSourceReadsAndSeeks) {
  // Declared before the stream, so it outlives it: the stream calls back into the source until it
  // is closed.
  CountingSource src;
  src.size = -1;  // no length
  SoundStream s;
  ASSERT_TRUE(s.openDynamic(src));
  EXPECT_EQ(s.info().size, -1);
  // An unknown size gives a length of 0, not a negative time.
  EXPECT_EQ(s.info().length(), 0);
  Byte buf[10];
  ASSERT_EQ(s.read(buf, 10), 10);
  EXPECT_EQ(buf[9], 9);
  EXPECT_TRUE(s.seek(10));
  EXPECT_EQ(src.seeks, 0);  // already there
  EXPECT_TRUE(s.seek(1000));
  // The source has moved before any read asks for data.
  EXPECT_EQ(src.at, 1000);
  ASSERT_EQ(s.read(buf, 4), 4);
  // 1000 modulo 256 is 232, the ramp's value at the target.
  EXPECT_EQ(buf[0], Byte(1000));
  EXPECT_EQ(s.pos(), 1004);
  s.del();
  EXPECT_EQ(src.dels, 1);
}
