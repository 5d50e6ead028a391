// Mail through a local SMTP server on [::1]:25 inside the tests' network namespace: the scripted
// peer for the exact dialogue, every reply code that ends it, multi-line replies in pieces and a
// server that never answers; Debian's aiosmtpd (tests/support/MailSink.py) for a real round trip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/Mail.h"
#include "support/NetNamespace.h"
#include "support/ScriptedHttpPeer.h"
#include "support/ServerProcess.h"
#include "support/TestPaths.h"

using namespace XN;
using XNTest::HttpPeerConnection;
using XNTest::ScriptedHttpPeer;

namespace {
// SendMail takes no server argument, so the test's server has to listen where SendMail connects.
const char *const MAIL_IP = "::1";
constexpr int MAIL_PORT = 25;

// The replies of a scripted server, by the command they answer ("" the greeting, "." the
// message), each sent in the pieces given. The script ends at a reply it has none for, and after
// QUIT's; the message is read after DATA only when DATA's reply was 354.
using MailReplies = std::map<std::string, std::vector<std::string>>;

// The dialogue in which each step succeeds. Tests take a copy and replace or erase the one reply
// they are about.
MailReplies Accepting() {
  return {{"", {"220 here\r\n"}},         {"HELO", {"250 hello\r\n"}}, {"MAIL", {"250 ok\r\n"}}, {"RCPT", {"250 ok\r\n"}},
          {"DATA", {"354 go on\r\n"}}, {".", {"250 queued\r\n"}}, {"QUIT", {"221 bye\r\n"}}};
}

// Starts with the empty command, so the greeting goes out before anything is read. After that the
// first four letters of each line pick the reply: "MAIL FROM:<me@here>" gives "MAIL".
void RunMailScript(HttpPeerConnection &c, const MailReplies &replies) {
  std::string command;
  for (;;) {
    auto reply = replies.find(command);
    // The order matters: the reply is used only once it is known to exist, and QUIT is tested
    // after the send so that its 221 still goes out.
    if (reply == replies.end() || !c.sendPieces(reply->second, 20) || command == "QUIT") return;
    // After a DATA reply other than 354 the client sends QUIT and no message, so waiting for the
    // closing dot would miss it. The first piece is read here, so DATA's reply needs at least one.
    const bool message = command == "DATA" && reply->second[0].rfind("354", 0) == 0;
    const std::string text = c.until(message ? "\r\n.\r\n" : "\r\n");
    if (text.empty()) return;
    command = message ? "." : text.substr(0, 4);
  }
}

// The commands of a dialogue as RunMailScript names them.
std::vector<std::string> MailCommands(const std::vector<std::string> &requests) {
  // A message is known by not starting with a command name: here it begins with FROM:, TO: or
  // SUBJECT:, so its first four letters match none.
  std::vector<std::string> commands;
  for (const std::string &r : requests) {
    const std::string name = r.substr(0, 4);
    commands.push_back(name == "HELO" || name == "MAIL" || name == "RCPT" || name == "DATA" || name == "QUIT" ? name : ".");
  }
  return commands;
}

// Covers a lone dot, a dot before text, two dots and a last line without a line break. An
// undoubled lone dot would end the message early. The dot of "end." stays single because it
// doesn't start its line.
const std::string MESSAGE_TEXT = "Hello,\r\n.\r\n.x\r\n..\r\nend.";
const std::string MESSAGE_SENT = "Hello,\r\n..\r\n..x\r\n...\r\nend.\r\n.\r\n";  // the dots doubled

class SendMailPeer : public ::testing::Test {
 protected:
  void SetUp() override { XN_NEED_NET_NAMESPACE(); }
  // The time-out outlives a test, so the 300 ms set by one of them must not reach the next.
  void TearDown() override { SendMailTimeout(10000); }

  // A scripted server for the replies; with hold, it keeps the connection open without a word
  // where the script ends.
  ScriptedHttpPeer &serve(MailReplies replies, bool hold = false) {
    // The assignment below builds the new peer before it destroys the old one, so without this
    // reset both would want the port.
    peer_.reset();  // one listener on the port at a time
    peer_ = std::make_unique<ScriptedHttpPeer>(
        MAIL_IP,
        [replies, hold](HttpPeerConnection &c) {
          RunMailScript(c, replies);
          // The client sees neither data nor a close from here on, so only its own time-out can
          // end the wait.
          if (hold) c.silent();
        },
        MAIL_PORT);
    EXPECT_TRUE(peer_->listening()) << "cannot listen on [::1]:25";
    return *peer_;
  }
  static Bool Send(const Str &from_name = u"Me", const Str &to_name = u"You", const Str &subject = u"Hi") {
    return SendMail(from_name, u"me@here", to_name, u"you@there", subject, Str(MESSAGE_TEXT.c_str()));
  }

  std::unique_ptr<ScriptedHttpPeer> peer_;
};

TEST_F(SendMailPeer, DialogueBytesWithEachPairOfNames) {
  const struct {
    const char16_t *from_name, *to_name;
    std::string head;
  } cases[] = {
      {u"Me", u"You", "FROM:Me <me@here>\r\nTO:You <you@there>\r\n"},
      {u"", u"You", "TO:You <you@there>\r\n"},
      {u"Me", u"", "FROM:Me <me@here>\r\n"},
      {u"", u"", ""},
      {u"Zo\u00eb", u"", "FROM:Zo\xeb <me@here>\r\n"},  // through the 8-bit code page
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.head);
    ScriptedHttpPeer &peer = serve(Accepting());
    EXPECT_TRUE(Send(c.from_name, c.to_name, u"Greetings"));
    // The message counts as one request, since the script reads on to the closing dot.
    const std::vector<std::string> expect = {
        "HELO SendMail\r\n", "MAIL FROM:<me@here>\r\n", "RCPT TO:<you@there>\r\n", "DATA\r\n",
        c.head + "SUBJECT:Greetings\r\n" + MESSAGE_SENT, "QUIT\r\n"};
    EXPECT_EQ(peer.requests(), expect);
  }
}

TEST_F(SendMailPeer, EveryReplyCodeIsChecked) {
  const std::vector<std::string> all = {"HELO", "MAIL", "RCPT", "DATA", ".", "QUIT"};
  // Each step wants its own code, so 250 is refused after DATA though it is right elsewhere. The
  // split greeting breaks inside a code and between \r and \n, and must still be read as three
  // lines of which the last one counts.
  const struct {
    const char *what, *command;
    std::vector<std::string> reply;
    bool sent;
    size_t commands;  // how many of all were sent before QUIT (all of them when sent)
  } cases[] = {
      {"250 after the message", ".", {"250 ok\r\n"}, true, 6},
      {"554 after the message", ".", {"554 no\r\n"}, false, 5},
      {"a 421 greeting", "", {"421 busy\r\n"}, false, 0},
      {"550 after RCPT", "RCPT", {"550 no such user\r\n"}, false, 3},
      {"451 after MAIL", "MAIL", {"451 later\r\n"}, false, 2},
      {"250 instead of 354 after DATA", "DATA", {"250 ok\r\n"}, false, 4},
      {"500 after HELO", "HELO", {"500 what\r\n"}, false, 1},
      {"multi-line replies in pieces", "", {"220-first\r\n22", "0-second\r", "\n220 last\r\n"}, true, 6},
      {"a multi-line HELO reply", "HELO", {"250-hello\r\n250-SIZE 100\r\n", "250 HELP\r\n"}, true, 6},
      {"a multi-line refusal", "RCPT", {"550-no\r\n550 really\r\n"}, false, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    MailReplies replies = Accepting();
    replies[c.command] = c.reply;
    ScriptedHttpPeer &peer = serve(replies);
    EXPECT_EQ(Send(), c.sent);
    // For "550 after RCPT" the count 3 gives HELO, MAIL, RCPT, and the QUIT added below ends the
    // refused dialogue. A count of 6 already includes QUIT.
    std::vector<std::string> expect(all.begin(), all.begin() + c.commands);
    if (!c.sent) expect.push_back("QUIT");
    EXPECT_EQ(MailCommands(peer.requests()), expect);
  }
}

TEST_F(SendMailPeer, ServerThatNeverAnswersTimesOut) {
  SendMailTimeout(300);
  // "25" has no line end, so it must be waited on like silence and not be taken for a reply.
  const struct {
    const char *what, *command;
    std::vector<std::string> reply;  // none: silent
    std::vector<std::string> commands;
  } cases[] = {
      {"no greeting", "", {}, {}},
      {"no reply to the message", ".", {}, {"HELO", "MAIL", "RCPT", "DATA", "."}},
      {"half a reply", "MAIL", {"25"}, {"HELO", "MAIL"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    MailReplies replies = Accepting();
    // Erased, not left as an empty list: the script then finds no reply, ends there and holds the
    // connection silently.
    if (c.reply.empty()) replies.erase(c.command);
    else replies[c.command] = c.reply;
    ScriptedHttpPeer &peer = serve(replies, true);
    EXPECT_FALSE(Send());
    EXPECT_EQ(MailCommands(peer.requests()), c.commands) << "no QUIT after a time-out";
    peer_.reset();
  }
}

TEST_F(SendMailPeer, LineBreaksInTheFieldsAreRefusedBeforeConnecting) {
  ScriptedHttpPeer &peer = serve(Accepting());
  // The three forms of a line break: both characters, \n alone and \r alone. Each is put in turn
  // into both names, both addresses and the subject, any of which would otherwise add a line to
  // the dialogue.
  for (const char16_t *bad : {u"a\r\nRCPT TO:<x@y>", u"a\nb", u"a\rb"}) {
    const Str b(bad);
    EXPECT_FALSE(SendMail(b, u"me@here", u"", u"you@there", u"s", u"t"));
    EXPECT_FALSE(SendMail(u"", b, u"", u"you@there", u"s", u"t"));
    EXPECT_FALSE(SendMail(u"", u"me@here", b, u"you@there", u"s", u"t"));
    EXPECT_FALSE(SendMail(u"", u"me@here", u"", b, u"s", u"t"));
    EXPECT_FALSE(SendMail(u"", u"me@here", u"", u"you@there", b, u"t"));
  }
  // The server is listening and would have accepted, so 0 shows that the refusal came before
  // connecting.
  EXPECT_EQ(peer.connections(), 0);
  EXPECT_TRUE(SendMail(u"", u"me@here", u"", u"you@there", u"s", u"line\r\nbreaks\nin the text are fine"));
  EXPECT_EQ(peer.connections(), 1);
}

TEST_F(SendMailPeer, NoServerFailsAndAServerIsAvailable) {
  EXPECT_FALSE(SendMailAvailable());
  EXPECT_FALSE(Send());
  // With no replies at all the script ends before the greeting.
  ScriptedHttpPeer &peer = serve({});  // accepts and closes
  EXPECT_TRUE(SendMailAvailable());
  // The peer counts the connection on its own thread, which may be later than SendMailAvailable's
  // return.
  for (int i = 0; i < 10000 && !peer.connections(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(peer.connections(), 1);
}

// Debian's aiosmtpd on [::1]:25, saving each message to the test output.
class SendMailAiosmtpd : public ::testing::Test {
 protected:
  static constexpr const char *PYTHON = "/usr/bin/python3";

  void SetUp() override {
    XN_NEED_NET_NAMESPACE();
    // The shell's status is nonzero both when Python is missing and when the import fails, and
    // either one skips the test.
    if (std::system((std::string(PYTHON) + " -c 'import aiosmtpd' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "no aiosmtpd for " << PYTHON << " (Debian's python3-aiosmtpd)";
    folder_ = std::string(XNTest::OutputDir) + "/mail-sink-" + std::to_string(getpid());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(server_.start({PYTHON, std::string(XNTest::TestSources) + "/support/MailSink.py", MAIL_IP,
                               std::to_string(MAIL_PORT), folder_},
                              MAIL_IP, MAIL_PORT));
  }

  // A file that can't be opened gives an empty string, so a message that was not saved shows up as
  // a failed comparison.
  std::string saved(const std::string &name) const {
    std::ifstream file(folder_ + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::string folder_;
  // Declared after the folder's name and so destroyed before it.
  XNTest::ServerProcess server_;
};

TEST_F(SendMailAiosmtpd, RoundTripRestoresTheDotsAndARejectGivesFalse) {
  EXPECT_TRUE(SendMailAvailable());
  ASSERT_TRUE(SendMail(u"Me", u"me@here", u"You", u"you@there", u"Round trip", Str(MESSAGE_TEXT.c_str())));
  // The text comes back with its single dots, as the server undoes the doubling. The final \r\n is
  // the one SendMail adds after "end.".
  EXPECT_EQ(saved("message-1"), "FROM:Me <me@here>\r\nTO:You <you@there>\r\nSUBJECT:Round trip\r\n" + MESSAGE_TEXT + "\r\n");
  EXPECT_EQ(saved("message-1.envelope"), "me@here\nyou@there\n");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next mail is sent.
  std::ofstream(folder_ + "/reject") << "554\n";
  EXPECT_FALSE(SendMail(u"", u"me@here", u"", u"you@there", u"Refused", u"text"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/message-2"));
}
}  // namespace
