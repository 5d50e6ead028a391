// The editor's link client against the fake world editor (support/FakeWorldEditor.h), which runs
// on a thread of the test and shares no code with the client's connection. These tests listen on
// the world editor's ports: ctest runs them under the lock editor_link_ports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EditorInterface.h"
#include "file/File.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "memory/Memc.h"
#include "support/FakeWorldEditor.h"

using namespace XN;
using XNTest::FakeCommand;
using XNTest::FakeElement;
using XNTest::FakeWorldEditor;
using XNTest::FakeWorldEditorSettings;
using XNTest::PeerScript;

namespace {
// Used for connects that are expected to fail, so each such test waits only about this long and
// not the default time.
constexpr Int SHORT_CONNECT_MS = 300;  // enough where the answer is known without a peer

// Starts peer at exactly the port asked for.
void StartAt(FakeWorldEditor &peer, FakeWorldEditorSettings settings) {
  std::string error;
  ASSERT_TRUE(peer.start(settings, error)) << error;
  // The tests' expectations name the port, so a peer that came up on another one is an error here.
  // An ASSERT leaves only this helper, which is why callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(peer.port(), settings.port) << "port " << settings.port << " is taken by another process";
}

// The fields not set here keep the fake's defaults; a test changes them on the returned copy
// before it starts the peer.
FakeWorldEditorSettings Script(PeerScript script, int port = FakeWorldEditor::PORT_HIGH) {
  FakeWorldEditorSettings s;
  s.port = port;
  s.script = script;
  return s;
}

// Fills the first and the last word, so ids can differ at either end: Id(5) and Id(5, 1) are two
// ids, and Id(0, 1) is not the zero id although its first word is 0.
UID Id(UInt low, UInt high = 0) {
  UID id{};
  id.i[0] = low;
  id.i[3] = high;
  return id;
}

// Narrows character by character, which keeps the ASCII texts used in these tests intact.
std::string Text(const Str &s) {
  std::string t;
  for (Int i = 0; i < s.length(); i++) t += char(s[i]);
  return t;
}

// A software image of type with every byte set from its position.
Image Pattern(Int w, Int h, IMAGE_TYPE type, Int seed) {
  Image image(w, h, 1, type, IMAGE_MODE_MEMORY, 1);
  // x counts bytes, not pixels, and the sum wraps at 256. In a 3 pixel wide IMAGE_F32 image a row
  // has 12 bytes; byte 5 of row 2 with seed 1 is 65 + 14 + 1 = 80. Rows are stepped by the pitch,
  // so padding after a row is not set.
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w * image.bytePP(); x++) image.data()[y * image.pitch() + x] = Byte(x * 13 + y * 7 + seed);
  return image;
}

// Same size, type and pixel bytes.
void ExpectSameImage(const Image *got, const Image &sent) {
  // Compares bytes and not pixel values, because Pattern's bytes read as floats may be NaN, which
  // never equals itself. Each image is stepped by its own pitch and padding is left out. The
  // ASSERTs end this helper before a null or differently sized image is read, but the calling test
  // goes on.
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->size().x, sent.size().x);
  ASSERT_EQ(got->size().y, sent.size().y);
  ASSERT_EQ(got->type(), sent.type());
  for (Int y = 0; y < sent.size().y; y++)
    EXPECT_EQ(std::memcmp(got->data() + y * got->pitch(), sent.data() + y * sent.pitch(), size_t(sent.size().x * sent.bytePP())), 0)
        << "row " << y;
}

// A test changes settings first and then calls connect(), since the peer takes them when it
// starts. link is declared after peer, so it is destroyed first, while the peer still exists.
struct EditorLinkPeer : testing::Test {
  FakeWorldEditor peer;
  EditorInterface link;
  FakeWorldEditorSettings settings = Script(PeerScript::NORMAL);

  // Starts the peer with settings and connects to it.
  void connect() {
    ASSERT_NO_FATAL_FAILURE(StartAt(peer, settings));
    Str message;
    ASSERT_TRUE(link.connect(message)) << Text(message);
    // Set only after the connect, so it governs the replies to commands; the wait is the one the
    // fake itself uses.
    link.replyTimeout = FakeWorldEditor::WAIT_MS;
  }
  size_t commandsSent() { return peer.commands().size(); }
};
}  // namespace

TEST(EditorLink, FindsThePeerOnTheHighestAndLowestPortWithTheHandshakeBytes) {
  for (int port : {FakeWorldEditor::PORT_HIGH, FakeWorldEditor::PORT_LOW}) {
    SCOPED_TRACE(port);
    FakeWorldEditor peer;
    ASSERT_NO_FATAL_FAILURE(StartAt(peer, Script(PeerScript::NORMAL, port)));
    EditorInterface link;
    // Starts with text so that the length of 0 below proves that a successful connect clears the
    // message.
    Str message = "stale";
    ASSERT_TRUE(link.connect(message, 1000)) << Text(message);
    EXPECT_EQ(message.length(), 0);
    EXPECT_TRUE(link.connected());
    EXPECT_EQ(link.connection.address().port(), port);
    // The expected frame has 35 bytes: three, the 31 characters of the text without its
    // terminating zero, and a last one. The first, 0x22 = 34, equals the number of bytes after it.
    XNTest::WireBytes expected{0x22, 0x00, 0x5E};
    for (const char *c = "Orvane Editor Network Interface"; *c; c++) expected.push_back(Byte(*c));
    expected.push_back(0x15);
    EXPECT_EQ(peer.handshakeFrame(), expected);
  }
}

TEST(EditorLink, NoPeerGivesTheNotOpenedMessage) {
  EditorInterface link;
  Str message;
  EXPECT_FALSE(link.connect(message, SHORT_CONNECT_MS));
  EXPECT_EQ(Text(message), EditorInterface::NOT_OPENED);
  EXPECT_FALSE(link.connected());
}

TEST(EditorLink, Version20GivesTheMismatchMessage) {
  FakeWorldEditor peer;
  ASSERT_NO_FATAL_FAILURE(StartAt(peer, Script(PeerScript::VERSION_20, 65470)));
  EditorInterface link;
  Str message;
  EXPECT_FALSE(link.connect(message, SHORT_CONNECT_MS));
  // A peer that answers with another version gets its own message, so the user can tell it from an
  // editor that was not found at all.
  EXPECT_EQ(Text(message), EditorInterface::VERSION_MISMATCH);
  EXPECT_FALSE(link.connected());
}

// Greetings the client refuses: no candidate succeeds and none mismatched.
TEST(EditorLink, BadGreetingsAreNotTakenForTheWorldEditor) {
  for (PeerScript script : {PeerScript::REFUSED, PeerScript::BAD_MAGIC, PeerScript::KEY_31, PeerScript::KEY_33}) {
    SCOPED_TRACE(int(script));
    FakeWorldEditor peer;
    ASSERT_NO_FATAL_FAILURE(StartAt(peer, Script(script, 65500)));
    EditorInterface link;
    Str message;
    EXPECT_FALSE(link.connect(message, SHORT_CONNECT_MS));
    EXPECT_EQ(Text(message), EditorInterface::NOT_OPENED);
    // One connection shows that the client did reach the peer, so the failure comes from the
    // greeting and not from a port that was never tried.
    EXPECT_EQ(peer.connections(), 1);
  }
}

// The candidate whose handshake completes first in a pass wins; the lower port's answer comes
// later here, so the higher port's completes first whatever the threads' timing.
TEST(EditorLink, OfTwoPeersTheHigherPortWins) {
  FakeWorldEditor high, low;
  FakeWorldEditorSettings a = Script(PeerScript::NORMAL, 65520), b = Script(PeerScript::NORMAL, 65430);
  // The data paths tell the peers apart: the reply to dataPath proves which one the link really
  // talks to, besides the port number.
  a.dataPath = "high";
  b.dataPath = "low";
  b.handshakeDelayMs = 300;
  // The low peer is started first, so being up earlier cannot be what lets the high one win.
  ASSERT_NO_FATAL_FAILURE(StartAt(low, b));
  ASSERT_NO_FATAL_FAILURE(StartAt(high, a));
  EditorInterface link;
  Str message, path;
  ASSERT_TRUE(link.connect(message)) << Text(message);
  EXPECT_EQ(link.connection.address().port(), 65520);
  EXPECT_EQ(Text(link.dataPath(path)), "high");
  // The losing peer may have been greeted, but it must not receive any command.
  EXPECT_EQ(low.commands().size(), 0u);
}

TEST_F(EditorLinkPeer, DataPathNewElementWorldAndWorldValueRoundTrip) {
  settings.dataPath = "/projects/Brenmoor/Data/";
  settings.world = Id(77, 9);
  settings.areaResolution = 257;
  ASSERT_NO_FATAL_FAILURE(connect());
  Str path;
  EXPECT_EQ(Text(link.dataPath(path)), settings.dataPath);
  UID id, world;
  // The id in the result is the one the fake hands out for its first new element, not one the
  // client makes; the type, name and parent sent are checked in c[1] below.
  EXPECT_EQ(link.newElement(id, 1, "TerrainMat", Id(5)), Id(1, 0x7E57));
  EXPECT_EQ(link.curWorld(world), settings.world);
  EXPECT_EQ(link.worldValue(world), 257);
  // The commands stand in call order: 4 is dataPath, 12 newElement, 19 curWorld and 22 worldValue.
  // Each call has already waited for its reply, so all four are recorded by now.
  const std::vector<FakeCommand> c = peer.commands();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].command, 4);
  EXPECT_TRUE(c[0].body.empty());
  EXPECT_EQ(c[1].command, 12);
  EXPECT_EQ(c[1].type, 1);
  EXPECT_EQ(c[1].name, "TerrainMat");
  EXPECT_EQ(c[1].parent, Id(5));
  EXPECT_TRUE(c[1].complete);
  EXPECT_EQ(c[2].command, 19);
  EXPECT_EQ(c[3].command, 22);
  EXPECT_EQ(c[3].world, settings.world);
  EXPECT_TRUE(link.connected());
}

TEST_F(EditorLinkPeer, ZeroWorldSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(connect());
  const Image heights = Pattern(3, 3, IMAGE_F32, 1);
  AreaMaterialMap map;
  map.create(3);
  EXPECT_EQ(link.worldValue(UIDZero), 0);
  EXPECT_FALSE(link.setAreaData(UIDZero, VecI2(0, 0), heights, Id(1)));
  EXPECT_FALSE(link.setAreaHeight(UIDZero, VecI2(0, 0), heights, map));
  Str path;
  link.dataPath(path);  // a command that is sent, so the peer has read everything before it
  ASSERT_TRUE(peer.waitCommands(1));
  // Commands are recorded in the order they arrive, so anything sent by the three calls above
  // would stand before this one and raise the count.
  ASSERT_EQ(peer.commands().size(), 1u);
  EXPECT_EQ(peer.commands()[0].command, 4);
}

TEST_F(EditorLinkPeer, AreaWithOneMaterialArrivesWhole) {
  ASSERT_NO_FATAL_FAILURE(connect());
  const Image heights = Pattern(17, 9, IMAGE_F32, 3);
  // A negative and a large coordinate show that both travel as full signed numbers. The peer's
  // record is read right after the call, so the test also relies on the call returning only once
  // the peer has taken the area.
  EXPECT_TRUE(link.setAreaData(Id(40), VecI2(-3, 1000000), heights, Id(8, 8)));
  const std::vector<FakeCommand> c = peer.commands();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].command, 27);
  EXPECT_TRUE(c[0].complete);
  EXPECT_EQ(c[0].world, Id(40));
  EXPECT_EQ(c[0].x, -3);
  EXPECT_EQ(c[0].y, 1000000);
  EXPECT_EQ(c[0].material, Id(8, 8));
  ExpectSameImage(c[0].heights.get(), heights);
}

TEST_F(EditorLinkPeer, AreaWithAMaterialMapArrivesWholeWithAndWithoutColours) {
  ASSERT_NO_FATAL_FAILURE(connect());
  const Image heights = Pattern(4, 4, IMAGE_F32, 5);
  const Image colours = Pattern(4, 4, IMAGE_R8G8B8A8, 6);
  AreaMaterialMap map;
  map.create(4);
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) map.set(x, y, Id(10 + x), Id(20 + y), Id(30), Vec(Flt(x), Flt(y), 1));
  EXPECT_TRUE(link.setAreaHeight(Id(41), VecI2(2, -5), heights, map, &colours));
  EXPECT_TRUE(link.setAreaHeight(Id(41), VecI2(3, -5), heights, map));
  const std::vector<FakeCommand> c = peer.commands();
  ASSERT_EQ(c.size(), 2u);
  for (const FakeCommand &got : c) {
    EXPECT_EQ(got.command, 33);
    EXPECT_TRUE(got.complete);
    EXPECT_EQ(got.world, Id(41));
    EXPECT_EQ(got.y, -5);
    ExpectSameImage(got.heights.get(), heights);
    ExpectSameImage(got.index.get(), map.index);
    ExpectSameImage(got.weights.get(), map.weight);
    // The index image refers to materials by position, so the list must arrive with the same
    // length and order, or the samples would name other materials.
    ASSERT_EQ(got.materials.size(), size_t(map.materials.elms()));
    for (Int i = 0; i < map.materials.elms(); i++) EXPECT_EQ(got.materials[i], map.materials[i]) << i;
  }
  EXPECT_TRUE(c[0].hasColours);
  ExpectSameImage(c[0].colours.get(), colours);
  EXPECT_FALSE(c[1].hasColours);
  EXPECT_EQ(c[1].colours, nullptr);
  // Entry 0 is held by the zero id, so an index byte of 0 means no material.
  EXPECT_EQ(map.materials[0], UIDZero);
  EXPECT_EQ(map.materials[1], Id(30));  // the third material is looked up first
}

TEST_F(EditorLinkPeer, ElementsGetFullNamesFromAnUnsortedListAndRemovedOnesGo) {
  // Listed child first, ids descending: a search that assumed sorted ids would miss parents.
  settings.elements = {
      {10, 0, 1, Id(9), Id(5), "Grass", "t9"},
      {3, 1, 1, Id(8), Id(5), "Old", "t8"},
      {10, 0, 0, Id(7), Id(8), "Stone", "t7"},
      {3, 0, 1, Id(5), Id(0, 1), "Materials", "t5"},
      {1, 0, 1, Id(0, 1), UIDZero, "Root", "t1"},
  };
  ASSERT_NO_FATAL_FAILURE(connect());
  Memc<EditorElement> all, kept;
  // The second argument keeps the removed elements in the list; without it they are left out, as
  // the second call below shows.
  ASSERT_TRUE(link.getElements(all, true));
  ASSERT_EQ(all.elms(), 5);
  EXPECT_EQ(Text(all[0].fullName), "Root\\Materials\\Grass");
  EXPECT_EQ(Text(all[2].fullName), "Root\\Materials\\Old\\Stone");
  EXPECT_EQ(Text(all[4].fullName), "Root");
  EXPECT_EQ(Text(all[0].text), "t9");
  EXPECT_EQ(all[0].type, 10);
  EXPECT_EQ(all[0].removedInPath, 0);
  EXPECT_EQ(all[2].removedInPath, 1);  // under a removed element
  EXPECT_EQ(all[0].flagInPath, 1);
  // Stone's own flag is 0 and its parents' flags are 1, yet the result is 0: here one 0 in the
  // path is enough, while for removedInPath one 1 is enough.
  EXPECT_EQ(all[2].flagInPath, 0);
  ASSERT_TRUE(link.getElements(kept));
  // Old is removed itself and Stone lies under it, so both go; the other three keep the order in
  // which the peer listed them.
  ASSERT_EQ(kept.elms(), 3);
  EXPECT_EQ(Text(kept[0].name), "Grass");
  EXPECT_EQ(Text(kept[1].name), "Materials");
  EXPECT_EQ(Text(kept[2].name), "Root");
}

TEST_F(EditorLinkPeer, LoopingParentChainEndsAtTheFirstRepeatedId) {
  settings.elements = {
      {1, 0, 1, Id(1), Id(3), "A", ""},
      {1, 0, 1, Id(2), Id(1), "B", ""},
      {1, 0, 1, Id(3), Id(2), "C", ""},
  };
  ASSERT_NO_FATAL_FAILURE(connect());
  Memc<EditorElement> elms;
  ASSERT_TRUE(link.getElements(elms));
  ASSERT_EQ(elms.elms(), 3);
  // From A the parents are C (3), then B (2), then A (1) again. The walk stops at that repeat, so
  // each name appears once, outermost first.
  EXPECT_EQ(Text(elms[0].fullName), "B\\C\\A");
  EXPECT_EQ(Text(elms[2].fullName), "A\\B\\C");
}

// The scripts that break a command's reply: each command fails with its failure value.
TEST(EditorLinkFaults, BrokenRepliesDropTheLinkAndGiveTheFailureValue) {
  for (PeerScript script : {PeerScript::WRONG_ECHO, PeerScript::CLOSE_MID_REPLY, PeerScript::NEVER_READS}) {
    SCOPED_TRACE(int(script));
    FakeWorldEditor peer;
    FakeWorldEditorSettings s = Script(script);
    // The peer has a valid world to report, so an invalid result below can only come from the
    // broken reply.
    s.world = Id(3);
    ASSERT_NO_FATAL_FAILURE(StartAt(peer, s));
    EditorInterface link;
    Str message;
    ASSERT_TRUE(link.connect(message)) << Text(message);
    link.replyTimeout = 500;  // the reply that never comes
    UID world;
    EXPECT_FALSE(link.curWorld(world).valid());
    // The connection is dropped because after a wrong or partial reply the next bytes could not be
    // matched to a command any more.
    EXPECT_EQ(link.connection.state(), Connection::STATE_NONE);
    EXPECT_FALSE(link.connected());
    Str path;
    EXPECT_EQ(link.dataPath(path).length(), 0);  // and later commands fail at once
  }
}

TEST(EditorLinkFaults, SlowAndPaddedRepliesStillArrive) {
  for (PeerScript script : {PeerScript::SLOW_BYTES, PeerScript::EMPTY_FIRST}) {
    SCOPED_TRACE(int(script));
    FakeWorldEditor peer;
    FakeWorldEditorSettings s = Script(script);
    s.pauseMs = 5;
    // With 5 ms between single bytes this reply takes about a second, so the client has to gather
    // it from many small reads.
    s.dataPath = std::string(200, 'p');  // a two-byte size prefix, sent a byte at a time
    ASSERT_NO_FATAL_FAILURE(StartAt(peer, s));
    EditorInterface link;
    Str message, path;
    ASSERT_TRUE(link.connect(message, 5000)) << Text(message);
    link.replyTimeout = FakeWorldEditor::WAIT_MS;
    EXPECT_EQ(Text(link.dataPath(path)), s.dataPath);
    EXPECT_TRUE(link.connected());
  }
}

TEST(EditorLinkFaults, NotOkElementsGiveAnEmptyListAndKeepTheLink) {
  FakeWorldEditor peer;
  FakeWorldEditorSettings s = Script(PeerScript::NOT_OK);
  // The project has an element, so the empty list below comes from the refusal and not from an
  // empty project.
  s.elements = {{1, 0, 1, Id(1), UIDZero, "A", ""}};
  ASSERT_NO_FATAL_FAILURE(StartAt(peer, s));
  EditorInterface link;
  Str message;
  ASSERT_TRUE(link.connect(message)) << Text(message);
  Memc<EditorElement> elms;
  // An entry left from before shows that a failed call clears the list and does not leave old
  // elements in it.
  elms.New().name = "stale";
  EXPECT_FALSE(link.getElements(elms));
  EXPECT_EQ(elms.elms(), 0);
  // A refusal is still a whole reply, so the stream stays in step and the link can go on, unlike
  // after the broken replies above.
  EXPECT_TRUE(link.connected());
}

TEST(EditorElements, ListsTheBytesCannotHoldAreRefused) {
  struct Case {
    const char *what;
    XNTest::WireBytes bytes;
  } cases[] = {
      {"count beyond the bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {"element cut short", {1, 10, 0, 1}},
      {"no count", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    File f(c.bytes.data(), Int(c.bytes.size()));
    Memc<EditorElement> elms;
    // Gives the list something to lose: a refused read must leave it empty, even when it fails
    // partway through an element.
    elms.New();
    EXPECT_FALSE(EditorInterface::readElements(elms, f));
    EXPECT_EQ(elms.elms(), 0);
  }
}

TEST(EditorAreaMaterialMap, IndicesInFirstUseOrderAndWeightsSumTo255) {
  AreaMaterialMap map;
  map.create(2);
  map.set(0, 0, Id(100), Id(200), Id(300), Vec(0.2f, 0.6f, 0.2f));
  // The third material is looked up first: Id(300) gets 1, Id(200) 2 and Id(100) 3, after the zero
  // id at 0. The color holds them in argument order, hence 3, 2, 1.
  EXPECT_EQ(map.index.color(0, 0), Color(3, 2, 1, 255));
  const Color w = map.weight.color(0, 0);
  // Each weight is rounded to a byte on its own, so the sum may miss 255 by one. Here 0.2 * 255 =
  // 51 and 0.6 * 255 = 153.
  EXPECT_NEAR(w.r + w.g + w.b, 255, 1);
  EXPECT_EQ(w.r, 51);
  EXPECT_EQ(w.g, 153);
  map.set(1, 0, Id(300), UIDZero, Id(100), Vec(0, 0, 0));  // known ones keep their indices
  EXPECT_EQ(map.index.color(1, 0), Color(1, 0, 3, 255));
  // Weights that are all zero stay zero; they are not scaled up to a sum of 255.
  EXPECT_EQ(map.weight.color(1, 0), Color(0, 0, 0, 255));
  // Fills the list up to its limit. It holds 4 entries before, so the ids 1000 to 1250 are added,
  // which leaves Id(999999) unknown for the next step.
  for (UInt m = 1000; map.materials.elms() < UIDIndexList::MAX_ELMS; m++) map.materials.index(Id(m));
  map.set(0, 1, Id(999999), Id(100), Id(200), Vec(1, 0, 0));
  EXPECT_EQ(map.index.color(0, 1), Color(0, 3, 2, 255));  // the 256th material gives 0
  // The material that found no room was not added, and the ones already listed keep their indices
  // 3 and 2.
  EXPECT_EQ(map.materials.elms(), 255);
}
