#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "application/Channel.h"
#include "application/ChannelFrame.h"
#include "services/Log.h"
#include "string/Str.h"
#include "support/Bytes.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

namespace {
using XNTest::Bytes;
using XNTest::Chars;

Bytes Frame(Byte kind, const std::string &payload, Byte version = 1, const char *magic = "XNIP") {
  Bytes out(magic, magic + 4);
  out.push_back(version);
  out.push_back(kind);
  UInt length = UInt(payload.size());
  for (int i = 0; i < 4; i++) out.push_back(Byte(length >> (8 * i)));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}
Bytes Header(Byte kind, UInt length) {
  Bytes out = Frame(kind, "");
  for (int i = 0; i < 4; i++) out[6 + i] = Byte(length >> (8 * i));
  return out;
}
// The bytes without their last count.
Bytes Cut(Bytes bytes, size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}
// What a reader hands out of the stream fed in pieces of the step's size, as "kind:payload"
// texts, then "end" or the reason the stream is bad.
std::vector<std::string> ReadFrames(const Bytes &stream, size_t step) {
  ChannelReader reader;
  std::vector<std::string> out;
  CHANNEL_KIND kind;
  Memc<Byte> payload;
  for (size_t at = 0; at < stream.size(); at += step) {
    reader.feed(stream.data() + at, Int(std::min(step, stream.size() - at)));
    while (reader.next(kind, payload))
      out.push_back(std::to_string(Int(kind)) + ":" + std::string(payload.data(), payload.data() + payload.elms()));
  }
  out.push_back(reader.end() ? "end" : reader.error());
  return out;
}

// The ASCII text of a UTF-16 log file: its bytes with every other one dropped.
std::string LogText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text;
  for (size_t i = 2; i < bytes.size(); i += 2) text += bytes[i];
  return text;
}

// The listener closed the connection: its end, or a reset when it left bytes unread (it reads
// nothing after a bad header).
bool ClosedByListener(int fd) {
  char c;
  ssize_t got = recv(fd, &c, 1, MSG_DONTWAIT);
  return got == 0 || (got < 0 && errno == ECONNRESET);
}

// The folder of the test's sockets: open to every user, so that a peer of another user gets to
// the listener at all (the application's own folder admits only its user).
class ChannelSockets : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/xn_channel_XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    folder_ = name;
    chmod(name, 0755);
    path_ = folder_ + "/socket";
    ASSERT_TRUE(listener_.listen(path_.c_str()));
    chmod(path_.c_str(), 0777);
  }
  void TearDown() override {
    if (log_moved_) LogName(saved_log_);
    listener_.del();
    std::filesystem::remove_all(folder_);
  }
  // Polls until count frames have come or a second has passed.
  void pollFor(size_t count) {
    for (int i = 0; i < 1000 && Got.size() < count; i++) {
      listener_.poll(Deliver);
      if (Got.size() < count) usleep(1000);
    }
  }
  // A connection to the listener that sends raw bytes.
  int connectRaw() {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path_.c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    return fd;
  }

  // Sends the bytes on the connection at once (they fit in the socket's buffer).
  static void SendRaw(int fd, const Bytes &bytes) { ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }
  // Data frames with the payloads, one after another.
  static Bytes Frames(const std::vector<std::string> &payloads) {
    Bytes out;
    for (const std::string &p : payloads) out = XNTest::Join(out, Frame(1, p));
    return out;
  }
  // Sends the log to a file of the test's folder until the end of the test.
  void logToFolder() {
    saved_log_ = LogName();
    log_moved_ = true;
    LogName(Str(log().c_str()));
  }
  std::string log() const { return folder_ + "/log.txt"; }

  static void Deliver(CHANNEL_KIND kind, UInt sender, Memc<Byte> &payload) {
    Got.push_back(std::to_string(Int(kind)) + ":" + std::string(payload.data(), payload.data() + payload.elms()));
    Senders.push_back(sender);
  }
  static inline std::vector<std::string> Got;
  static inline std::vector<UInt> Senders;

  static ULong Clock() { return Now; }
  static inline ULong Now = 0;

  std::string folder_, path_;
  Str saved_log_;
  bool log_moved_ = false;
  ChannelListener listener_;
};
}  // namespace

TEST(ChannelFrame, ReaderCases) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char *name;
    Bytes stream;
    Lines expected;
  } cases[] = {
      {"data block", Frame(1, "abc"), {"1:abc", "end"}},
      {"empty block, raise, close", XNTest::Join(XNTest::Join(Frame(1, ""), Frame(2, "")), Frame(3, "")), {"1:", "2:", "3:", "end"}},
      {"nothing at all", {}, {"end"}},
      {"unknown magic", Frame(1, "abc", 1, "XNIQ"), {"unknown magic"}},
      {"unknown version", Frame(1, "abc", 2), {"unknown version"}},
      {"kind 0", Frame(0, ""), {"unknown kind"}},
      {"kind 4", Frame(4, ""), {"unknown kind"}},
      {"block above 16 MiB", Header(1, (16u << 20) + 1), {"block above 16 MiB"}},
      {"length 0xFFFFFFFF", Header(1, 0xFFFFFFFFu), {"block above 16 MiB"}},
      {"raise with a payload", Frame(2, "x"), {"payload on a raise or close"}},
      {"truncated payload", Cut(Frame(1, "abcdef"), 2), {"truncated frame"}},
      {"truncated header", Cut(Frame(1, ""), 1), {"truncated frame"}},
      {"good frame, then a bad one", XNTest::Join(Frame(1, "ok"), Frame(9, "")), {"1:ok", "unknown kind"}},
  };
  for (const Case &c : cases)
    for (size_t step : {size_t(1), size_t(3), size_t(1) << 20})
      EXPECT_EQ(ReadFrames(c.stream, step), c.expected) << c.name << ", pieces of " << step;
}

// A header of exactly 16 MiB is good (the block is still to come); a bad stream keeps no bytes
// and takes no more.
TEST(ChannelFrame, LimitAndStop) {
  ChannelReader reader;
  Bytes header = Header(1, 16u << 20);
  EXPECT_TRUE(reader.feed(header.data(), Int(header.size())));
  EXPECT_EQ(reader.error(), nullptr);
  ChannelReader bad;
  Bytes wrong = Frame(1, "abc", 7);
  EXPECT_FALSE(bad.feed(wrong.data(), Int(wrong.size())));
  Bytes good = Frame(2, "");
  EXPECT_FALSE(bad.feed(good.data(), Int(good.size())));
  CHANNEL_KIND kind;
  Memc<Byte> payload;
  EXPECT_FALSE(bad.next(kind, payload));
  EXPECT_FALSE(bad.end());
}

// What a reader fed the first bytes of a frame knows of it: its payload length once the header
// is there, and how many bytes it still lacks.
TEST(ChannelFrame, LengthAndMissing) {
  Bytes frame = Frame(1, "abcdef");
  struct Case {
    size_t fed;
    Long length, missing;
  } cases[] = {{0, -1, 10}, {4, -1, 6}, {10, 6, 6}, {13, 6, 3}, {16, 6, 0}};
  for (const Case &c : cases) {
    ChannelReader reader;
    reader.feed(frame.data(), Int(c.fed));
    EXPECT_EQ(reader.length(), c.length) << c.fed;
    EXPECT_EQ(reader.missing(), c.missing) << c.fed;
  }
  ChannelReader bad;
  Bytes wrong = Frame(1, "abc", 7);
  bad.feed(wrong.data(), Int(wrong.size()));
  EXPECT_EQ(bad.length(), -1);
  EXPECT_EQ(bad.missing(), 0);
}

TEST(ChannelFrame, HeaderWriter) {
  Byte header[ChannelHeaderSize];
  ChannelHeader(header, CHANNEL_DATA, 0x01020304u);
  Bytes expected = {'X', 'N', 'I', 'P', 1, 1, 4, 3, 2, 1};
  EXPECT_EQ(Bytes(header, header + ChannelHeaderSize), expected);
}

// The folder of the application's sockets: under XDG_RUNTIME_DIR, of mode 0700; one that others
// may enter, or a link, is not used.
TEST(Channel, FolderIsTheUsersOwn) {
  char name[] = "/tmp/xn_runtime_XXXXXX";
  ASSERT_TRUE(mkdtemp(name));
  std::string runtime = name;
  {
    XNTest::ScopedEnvironment env("XDG_RUNTIME_DIR", name);
    Str8 folder = ChannelFolder();
    EXPECT_EQ(Chars(folder), runtime + "/kelvor");
    struct stat s;
    ASSERT_EQ(lstat(Chars(folder).c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    EXPECT_EQ(Chars(ChannelPath(1234)), runtime + "/kelvor/1234");
    EXPECT_FALSE(ChannelListening(1234));
    chmod(Chars(folder).c_str(), 0755);
    EXPECT_EQ(ChannelFolder().length(), 0);
    EXPECT_EQ(ChannelPath(1234).length(), 0);
    std::filesystem::remove(runtime + "/kelvor");
    std::filesystem::create_directory(runtime + "/elsewhere");
    chmod((runtime + "/elsewhere").c_str(), 0700);
    std::filesystem::create_directory_symlink(runtime + "/elsewhere", runtime + "/kelvor");
    EXPECT_EQ(ChannelFolder().length(), 0);
  }
  std::filesystem::remove_all(runtime);
}

// A process listens while its socket takes connections; the socket file a killed process left
// behind does not count (the id may belong to another process by then).
TEST(Channel, ListeningNeedsAListener) {
  char name[] = "/tmp/xn_runtime_XXXXXX";
  ASSERT_TRUE(mkdtemp(name));
  {
    XNTest::ScopedEnvironment env("XDG_RUNTIME_DIR", name);
    const std::string path = Chars(ChannelPath(4321));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    EXPECT_FALSE(ChannelListening(4321)) << "bound, not listening";
    ASSERT_EQ(listen(fd, 4), 0);
    EXPECT_TRUE(ChannelListening(4321));
    close(fd);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(ChannelListening(4321)) << "the file left behind";
  }
  std::filesystem::remove_all(name);
}

class ChannelSocketsThreaded : public ChannelSockets {};

TEST_F(ChannelSocketsThreaded, FramesArriveWithTheSender) {
  Got.clear();
  Senders.clear();
  std::string big(300000, 'x');
  for (size_t i = 0; i < big.size(); i++) big[i] = char(i * 31 >> 3);
  EXPECT_TRUE(ChannelSendTo(path_.c_str(), CHANNEL_DATA, "abc", 3));
  EXPECT_TRUE(ChannelSendTo(path_.c_str(), CHANNEL_RAISE, nullptr, 0));
  EXPECT_TRUE(ChannelSendTo(path_.c_str(), CHANNEL_DATA, nullptr, 0));
  // A block larger than the socket's buffer: sent from a thread while the listener reads.
  Bool sent = false;
  std::thread sender([&] { sent = ChannelSendTo(path_.c_str(), CHANNEL_DATA, big.data(), Int(big.size())); });
  pollFor(4);
  sender.join();
  EXPECT_TRUE(sent);
  ASSERT_EQ(Got.size(), 4u);
  EXPECT_EQ(Got[0], "1:abc");
  EXPECT_EQ(Got[1], "2:");
  EXPECT_EQ(Got[2], "1:");
  EXPECT_TRUE(Got[3] == "1:" + big);
  for (UInt pid : Senders) EXPECT_EQ(pid, UInt(getpid()));
}

TEST_F(ChannelSockets, SendsThatCannotBeMade) {
  EXPECT_FALSE(ChannelSendTo(path_.c_str(), CHANNEL_DATA, "abc", -1));
  EXPECT_FALSE(ChannelSendTo(path_.c_str(), CHANNEL_DATA, nullptr, 3));
  EXPECT_FALSE(ChannelSendTo(path_.c_str(), CHANNEL_DATA, "abc", Int(ChannelMaxPayload + 1)));
  EXPECT_FALSE(ChannelSendTo((folder_ + "/nobody").c_str(), CHANNEL_DATA, "abc", 3));
  EXPECT_FALSE(ChannelSendTo(nullptr, CHANNEL_DATA, "abc", 3));
  EXPECT_FALSE(ChannelSendTo(std::string(200, 'a').c_str(), CHANNEL_DATA, "abc", 3));
}

// Bad frames and a stream that stops inside a frame are dropped with a log line and the
// connection is closed; what came before on that connection and other connections are kept.
TEST_F(ChannelSockets, BadStreamsAreDroppedWithALogLine) {
  logToFolder();
  Got.clear();
  int bad = connectRaw();
  Bytes stream = XNTest::Join(Frame(1, "first"), Frame(1, "second", 1, "XXXX"));
  ASSERT_EQ(send(bad, stream.data(), stream.size(), 0), ssize_t(stream.size()));
  int cut = connectRaw();
  Bytes partial = Frame(1, "whole");
  ASSERT_EQ(send(cut, partial.data(), partial.size() - 1, 0), ssize_t(partial.size() - 1));
  close(cut);
  EXPECT_TRUE(ChannelSendTo(path_.c_str(), CHANNEL_DATA, "other", 5));
  pollFor(2);
  pollFor(3);  // a little longer: nothing more may come
  std::sort(Got.begin(), Got.end());
  EXPECT_EQ(Got, (std::vector<std::string>{"1:first", "1:other"}));
  EXPECT_TRUE(ClosedByListener(bad));
  close(bad);
  std::string text = LogText(log()), pid = std::to_string(getpid());
  EXPECT_NE(text.find("Channel: unknown magic (process " + pid + "), connection closed"), std::string::npos) << text;
  EXPECT_NE(text.find("Channel: truncated frame (process " + pid + "), connection closed"), std::string::npos) << text;
}

// A peer of another user is refused before anything it sends is read (run as root, which can
// become another user; skipped otherwise).
TEST_F(ChannelSockets, PeerOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to send as another user";
  Got.clear();
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(ChannelSendTo(path_.c_str(), CHANNEL_DATA, "intruder", 8) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);  // it got its frame into the socket
  EXPECT_TRUE(ChannelSendTo(path_.c_str(), CHANNEL_DATA, "friend", 6));
  pollFor(1);
  pollFor(2);
  EXPECT_EQ(Got, std::vector<std::string>{"1:friend"});
}

// Connections beyond the limit are not taken: they wait in the socket's backlog until one of the
// open ones ends.
TEST_F(ChannelSockets, ConnectionsAreLimited) {
  Got.clear();
  const Int limit = ChannelLimits().connections;
  std::vector<int> idle;
  for (Int i = 0; i < limit; i++) idle.push_back(connectRaw());
  listener_.poll(Deliver);
  int late = connectRaw();
  SendRaw(late, Frame(1, "late"));
  listener_.poll(Deliver);
  EXPECT_EQ(listener_.connections(), limit);
  EXPECT_TRUE(Got.empty());
  close(idle[0]);
  listener_.poll(Deliver);  // the ended connection goes
  listener_.poll(Deliver);  // the waiting one comes
  EXPECT_EQ(Got, std::vector<std::string>{"1:late"});
  EXPECT_EQ(listener_.connections(), limit);
  for (size_t i = 1; i < idle.size(); i++) close(idle[i]);
  close(late);
}

// Frames beyond the bytes or frames the listener may hold wait in their connection, which stays
// open past the stall time, until the receiver releases one; with nothing held a frame above the
// byte limit still comes.
TEST_F(ChannelSockets, HeldFramesAreLimited) {
  struct Case {
    const char *name;
    Long bytes;
    Int frames;
    std::vector<std::string> payloads;
    size_t first;  // frames delivered before a release
    Long held;     // payload bytes held then
  } cases[] = {
      {"bytes", 2500, 1024, {std::string(1000, 'a'), std::string(1000, 'b'), std::string(1000, 'c')}, 2, 2000},
      {"frames", Long(64) << 20, 2, {"", "", ""}, 2, 0},
      {"one frame above the byte limit", 500, 1024, {std::string(1000, 'a'), "b"}, 1, 1000},
  };
  listener_.clock = Clock;
  for (const Case &c : cases) {
    Got.clear();
    Now = 0;
    listener_.limits.bytes = c.bytes;
    listener_.limits.frames = c.frames;
    int fd = connectRaw();
    SendRaw(fd, Frames(c.payloads));
    listener_.poll(Deliver);
    Now = 2 * ChannelLimits().stall;
    listener_.poll(Deliver);
    EXPECT_EQ(Got.size(), c.first) << c.name;
    EXPECT_EQ(listener_.heldFrames(), Int(c.first)) << c.name;
    EXPECT_EQ(listener_.heldBytes(), c.held) << c.name;
    EXPECT_EQ(listener_.connections(), 1) << c.name;
    for (size_t i = 0; i < c.first; i++) listener_.release(Int(c.payloads[i].size()));
    listener_.poll(Deliver);
    EXPECT_EQ(Got.size(), c.payloads.size()) << c.name;
    for (size_t i = c.first; i < c.payloads.size(); i++) listener_.release(Int(c.payloads[i].size()));
    EXPECT_EQ(listener_.heldFrames(), 0) << c.name;
    EXPECT_EQ(listener_.heldBytes(), 0) << c.name;
    close(fd);
    listener_.poll(Deliver);
    EXPECT_EQ(listener_.connections(), 0) << c.name;
  }
}

// A connection that brings no complete frame within the stall time while nothing more comes from
// it is dropped with a log line: a half frame (even one that trickles on), a header alone,
// nothing at all, nothing after a complete frame. A dropped frame frees its room.
TEST_F(ChannelSockets, StalledConnectionsAreDropped) {
  logToFolder();
  Got.clear();
  listener_.clock = Clock;
  Now = 1000;
  const ULong stall = ChannelLimits().stall;
  Bytes half = Frame(1, "abcdef");
  int trickle = connectRaw(), header = connectRaw(), silent = connectRaw(), done = connectRaw();
  SendRaw(trickle, Cut(half, 4));
  SendRaw(header, Header(1, 100));
  SendRaw(done, Frame(2, ""));
  listener_.poll(Deliver);
  EXPECT_EQ(Got, std::vector<std::string>{"2:"});
  listener_.release(0);
  EXPECT_EQ(listener_.heldFrames(), 2);  // the two frames begun
  EXPECT_EQ(listener_.heldBytes(), 106);
  Now += stall - 1;
  SendRaw(trickle, Bytes{half[half.size() - 4]});
  listener_.poll(Deliver);
  EXPECT_EQ(listener_.connections(), 4);
  Now += 1;
  listener_.poll(Deliver);
  EXPECT_EQ(listener_.connections(), 0);
  EXPECT_EQ(listener_.heldFrames(), 0);
  EXPECT_EQ(listener_.heldBytes(), 0);
  EXPECT_EQ(Got.size(), 1u);
  for (int fd : {trickle, header, silent, done}) {
    EXPECT_TRUE(ClosedByListener(fd));
    close(fd);
  }
  std::string text = LogText(log()), line = "Channel: no complete frame in time (process " + std::to_string(getpid()) + ")";
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) count++;
  EXPECT_EQ(count, 4u) << text;
}

// A poll reads no more than its amount from a connection: a sender whose frames are all there
// gets them delivered over many polls, and its frame in progress is not dropped however long
// that takes, as more of it waits each time.
TEST_F(ChannelSockets, ReadsPerPollAreBounded) {
  Got.clear();
  listener_.clock = Clock;
  Now = 0;
  listener_.limits.read = 512;
  std::vector<std::string> payloads;
  for (int i = 0; i < 8; i++) payloads.push_back(std::string(2000, char('a' + i)));
  int fd = connectRaw();
  SendRaw(fd, Frames(payloads));
  size_t most = 0;
  int polls = 0;
  for (; polls < 1000 && Got.size() < payloads.size(); polls++) {
    size_t before = Got.size();
    listener_.poll(Deliver);
    most = std::max(most, Got.size() - before);
    Now += 2 * ChannelLimits().stall;
    for (size_t i = before; i < Got.size(); i++) listener_.release(2000);
  }
  EXPECT_EQ(most, 1u);
  EXPECT_GE(polls, int(payloads.size() * 2010 / 512));
  ASSERT_EQ(Got.size(), payloads.size());
  for (size_t i = 0; i < payloads.size(); i++) EXPECT_EQ(Got[i], "1:" + payloads[i]);
  EXPECT_EQ(listener_.connections(), 1);
  close(fd);
}
