// The actor state record: 99 bytes after its version, restored onto another actor; locked
// values as the lock holds them; the owner's pointer never stored; bad records refused.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "geometry/Ball.h"
#include "math/MathConstants.h"
#include "math/MatrixRotations.h"
#include "physics/Actor.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
// Saves into a memory file and returns everything written, version byte included, so an offset in
// the 99-byte record is one higher here. The save is expected to succeed, so a refusal fails the
// calling test.
Bytes Record(const Actor &a) {
  File f;
  f.writeMem();
  EXPECT_TRUE(a.save(f));
  return Contents(f);
}

// Reads the matrix that ends the record: 1 version byte + 51 bytes before it + 48 for the matrix
// make the 100 bytes of a saved actor.
Matrix RecordMatrix(const Bytes &record) {
  Matrix m;
  std::memcpy(&m, record.data() + 1 + 51, sizeof(m));
  return m;
}
}  // namespace

TEST(ActorRecord, RoundTripOntoAnotherActor) {
  PhysicsWorld world;
  Actor a, b;
  a.create(Ball(0.5f, Vec(1, 2, 3)), 1);
  b.create(Ball(0.5f, Vec(0, 0, 0)), 1);
  int owner = 0;
  a.user(&owner);
  a.group(7).dominance(2).sleepEnergy(0.5f).vel(Vec(1, 0, 0)).angVel(Vec(0, 1, 0));
  a.gravity(false).ray(false).ccd(true).lockPosY(true);
  Bytes saved = Record(a);
  ASSERT_EQ(saved.size(), 100u);
  EXPECT_EQ(saved[0], 0);  // the version
  EXPECT_EQ(saved[1], 7);
  EXPECT_EQ(saved[2], 2);
  UInt user;
  std::memcpy(&user, saved.data() + 1 + 3, 4);
  EXPECT_EQ(user, 0u);
  UInt flags;
  std::memcpy(&flags, saved.data() + 1 + 7, 4);
  EXPECT_EQ(flags, 0x2u | 0x80 | 0x400);

  int other_owner = 0;
  b.user(&other_owner);
  // A complete load leaves nothing unread. Saving again must give the same bytes although the two
  // owners differ, because the pointer's field is written as zero.
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(b.load(f));
  EXPECT_TRUE(f.end());
  EXPECT_EQ(b.user(), &other_owner);
  EXPECT_EQ(Record(b), saved);
  EXPECT_TRUE(b.lockPosY());
  EXPECT_FALSE(b.gravity());
  EXPECT_EQ(b.pos(), Vec(1, 2, 3));
}

TEST(ActorRecord, LockedValuesAndBadRecords) {
  PhysicsWorld world;
  Actor a;
  a.create(Ball(0.5f, Vec(0, 0, 0)), 1);
  // The locks come before the new matrix, so the turn and x = 4 are held back while the unlocked y
  // = 5 goes through.
  a.lockRot(true).lockPosX(true);
  Matrix turned = MatrixIdentity;
  turned.setRotateY(1);
  turned.pos = Vec(4, 5, 6);
  a.matrix(turned);
  Matrix held = RecordMatrix(Record(a));
  EXPECT_NEAR(held.x.x, 1, 1e-5f);
  EXPECT_NEAR(held.z.z, 1, 1e-5f);
  EXPECT_NEAR(held.pos.x, 0, 1e-5f);
  EXPECT_NEAR(held.pos.y, 5, 1e-5f);

  Bytes saved = Record(a);
  Bytes version1 = saved;
  version1[0] = 1;
  for (const Bytes &bad : {version1, Bytes(saved.begin(), saved.end() - 1)}) {
    File f(bad.data(), Int(bad.size()));
    EXPECT_FALSE(a.load(f));
  }
}
