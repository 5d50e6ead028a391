/*
 * Exercises particle systems from both ends: the bytes they are saved to and loaded from, and
 * their behaviour when updated. The file tests start from a system with its settings changed, so
 * that a load which leaves something behind shows up against the defaults. The update tests call
 * create, run one update to emit the particles, and often overwrite them by hand before a second
 * update whose result can be worked out on paper. Tests that depend on random spread seed the
 * global generator first, which makes their outcome repeatable.
 */
#include "animation/Particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "animation/AnimatedSkeleton.h"
#include "animation/ParticlesCache.h"
#include "engine/animation/SkeletonSupport.h"
#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/Display.h"
#include "math/Random.h"
#include "mesh/Mesh.h"
#include "mesh/MeshBase.h"
#include "string/Str.h"
#include "support/SafeSave.h"

using namespace XN;

namespace {
// Saves to a file in memory and copies the bytes out while that file still exists. The check is an
// EXPECT because a fatal assertion cannot be used in a function that returns a value.
std::vector<Byte> ParticlesBytes(const Particles &p, Bool stored) {
  File f;
  f.writeMem();
  EXPECT_TRUE(p.save(f, stored));
  const Byte *b = f.memData();
  return std::vector<Byte>(b, b + f.size());
}

// Every setting at its default, the particles and the references gone.
void ExpectParticlesDefaults(const Particles &p) {
  EXPECT_EQ(p.particles.elms(), 0);
  EXPECT_TRUE(p.emit && !p.smooth_fade && p.inside_shape);
  EXPECT_EQ(p.motion_variant, 1);
  EXPECT_EQ(p.glow, 0);
  EXPECT_EQ(p.color, Color(255, 255, 255, 255));
  EXPECT_EQ(p.radius, 0.05f);
  EXPECT_EQ(p.radius_growth, 1);
  EXPECT_EQ(p.wobble_speed, 1);
  EXPECT_EQ(p.life, 1);
  EXPECT_EQ(p.fade_in, 1);
  EXPECT_EQ(p.fade_out, 1);
  EXPECT_EQ(p.radius_scale, 1);
  EXPECT_EQ(p.frames_x, 1);
  EXPECT_EQ(p.frames_y, 1);
  EXPECT_EQ(p.frame_speed, 1);
  EXPECT_EQ(p.fade, 1);
  EXPECT_EQ(p.matrix.x, Vec(1, 0, 0));
  EXPECT_EQ(p.matrix.pos, Vec(0, 0, 0));
  EXPECT_EQ(p.shape.type, SHAPE_BALL);
  EXPECT_EQ(p.shape.ball.r, 1);
  EXPECT_EQ(p.source_kind, 0);
  EXPECT_FALSE(p.palette());
  EXPECT_EQ(p.renderModeStored(), 9);
  // The references are tested together, so one left behind is enough to fail, without telling
  // which.
  EXPECT_FALSE(p.image.get() || p.palette_image.get() || p.sourceMesh().get() || p.sourceObject());
}

// A system with every setting away from its default.
Particles ChangedParticles() {
  Particles p;
  // This has to come first: it makes the three particles filled in below, and the assignments that
  // follow replace settings it has made.
  p.create(ImagePtr(), Color(10, 20, 30, 40), 3, 0.25f, 2);
  p.emit = false, p.smooth_fade = true, p.motion_variant = 0, p.glow = 7, p.inside_shape = false;
  p.radius_random = 1.5f, p.radius_growth = 1.1f, p.wobble_range = 0.2f, p.wobble_speed = 3, p.life_random = 0.5f;
  p.follow = 0.75f, p.damping = 0.1f, p.spin_random = 2, p.velocity_random = 0.3f;
  p.velocity = Vec(1, 2, 3), p.acceleration = Vec(0, -9.8f, 0);
  p.matrix = Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(4, 5, 6));
  p.emitter_life = 8, p.emitter_time = 1.5f, p.fade = 0.5f, p.fade_in = 2, p.fade_out = 3, p.radius_scale = 0.5f, p.radius_scale_time = 0.1f;
  p.frames_x = 4, p.frames_y = 2, p.frame_speed = 12, p.camera_offset = 0.3f;
  p.shape = Shape(Box(Vec(-1, -2, -3), Vec(1, 2, 3)));
  // Palette on with index 1 is what makes the stored render mode 15 after a load, instead of the
  // default 9.
  p.palette(true).paletteIndex(1);
  for (Int i = 0; i < 3; i++) {
    Particle &q = p.particles[i];
    q.palette_row = Byte(i), q.frame = Byte(i + 1), q.time = 0.1f * i, q.life = 1 + i, q.radius = 0.2f, q.spin = -1;
    q.pos = Vec(Flt(i), 1, 2), q.vel = Vec(0, Flt(i), 0);
  }
  return p;
}

// The update of a system with its particles placed by hand.
void PlaceParticle(Particle &p, const Vec &pos, Flt time, Flt life) {
  // Clears what the emission left, such as velocity and spin, so that the values set here and by
  // the caller decide the next update.
  p = Particle{};
  p.pos = pos, p.time = time, p.life = life, p.radius = 1;
}
}  // namespace

TEST(ParticlesFile, NewObjectSavesFiveBytesAndLoadsToDefaults) {
  Particles fresh;
  ExpectParticlesDefaults(fresh);
  std::vector<Byte> bytes = ParticlesBytes(fresh, true);
  EXPECT_EQ(bytes, (std::vector<Byte>{'P', 'R', 'T', 'C', 0}));
  // The five bytes hold just the magic and version 0, without a single setting, so the load itself
  // has to put the changed ones back to their defaults.
  Particles loaded = ChangedParticles();
  File f(bytes.data(), Int(bytes.size()));
  EXPECT_TRUE(loaded.load(f));
  ExpectParticlesDefaults(loaded);
}

TEST(ParticlesFile, VersionOneRoundTripsWithAndWithoutParticles) {
  const Particles p = ChangedParticles();
  for (Bool stored : {true, false}) {
    SCOPED_TRACE(stored);
    std::vector<Byte> bytes = ParticlesBytes(p, stored);
    // Magic, version, 6 + 4 + 2 bytes, 11 + 6 + 12 + 3 + 4 floats, 2 shorts, 2 floats, stored, count.
    const Int head = 4 + 1 + 12 + 36 * 4 + 4 + 8 + 1 + 1;
    // The head is 175 bytes and the tail 28, which gives 203 bytes without particle records and
    // 335 with three records of 44.
    EXPECT_EQ(Int(bytes.size()), head + (stored ? 3 * 44 : 0) + 2 + 2 + 24);
    Particles back;
    File f(bytes.data(), Int(bytes.size()));
    ASSERT_TRUE(back.load(f));
    // Saving the loaded system again and comparing bytes covers the whole saved state, including
    // fields not named below.
    EXPECT_EQ(ParticlesBytes(back, stored), bytes);
    EXPECT_EQ(back.renderModeStored(), 15);
    EXPECT_EQ(back.frames_x, 4);
    EXPECT_EQ(back.matrix.pos, Vec(4, 5, 6));
    // The count is kept even when the records are not, so the system returns with three particles
    // either way; without records they come back dead and wait for an update to emit them.
    ASSERT_EQ(back.particles.elms(), 3);
    if (stored) {
      // The records are compared as raw memory, which ties the size of a Particle to the 44 bytes
      // it takes in the file.
      EXPECT_EQ(0, std::memcmp(back.particles.data(), p.particles.data(), 3 * 44));
    } else {
      for (const Particle &q : back.particles) EXPECT_FALSE(q.alive());
    }
  }
}

TEST(ParticlesFile, OtherVersionsTruncationsAndBadCountsFailWithDefaults) {
  std::vector<Byte> good = ParticlesBytes(ChangedParticles(), true);
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  std::vector<Case> cases;
  std::vector<Byte> v2 = good;
  // Byte 4 follows the four bytes of magic and holds the version.
  v2[4] = 2;
  cases.push_back({"version 2", v2});
  std::vector<Byte> magic = good;
  magic[0] = 'X';
  cases.push_back({"another magic", magic});
  // The count byte sits before the records: 200 particles of 44 bytes are more than the file holds.
  const Int count_at = 4 + 1 + 12 + 36 * 4 + 4 + 8 + 1;
  std::vector<Byte> many = good;
  // A count of 100 calls for 4400 bytes of records in a file of 335 bytes. It is below 128, so it
  // still fits the single count byte and shifts nothing after it.
  many[count_at] = 100;
  cases.push_back({"more stored particles than bytes", many});
  std::vector<Byte> huge = ParticlesBytes(ChangedParticles(), false);
  huge.erase(huge.begin() + count_at);
  // The count is stored seven bits to a byte, low bits first: four bytes of 0xFF give 28 set bits
  // and 0x0F adds four more, for 4294967295. With no records stored, the length of the file cannot
  // contradict the count, so it has to be refused for its size.
  const Byte four_billion[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  huge.insert(huge.begin() + count_at, std::begin(four_billion), std::end(four_billion));
  cases.push_back({"four billion particles not stored", huge});
  std::vector<Byte> bad_shape = good;
  bad_shape[bad_shape.size() - 24 - 1] = 20;  // the shape's kind code
  cases.push_back({"a shape of an unknown kind", bad_shape});
  // Cuts the file at each length from 0 to 334 bytes, so that a read failing at any point of the
  // format is covered.
  for (size_t n = 0; n < good.size(); n++) cases.push_back({"truncated", std::vector<Byte>(good.begin(), good.begin() + n)});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what + std::string(" ") + std::to_string(c.bytes.size()));
    // Begins with changed settings, so a failed load that stopped halfway or left the object as it
    // was would not pass for the defaults.
    Particles p = ChangedParticles();
    File f(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_FALSE(p.load(f));
    ExpectParticlesDefaults(p);
  }
}

TEST(ParticlesFile, FramesOfZeroLoadAsOne) {
  Particles p = ChangedParticles();
  // Zero frames set in memory come back as 1 after the round trip, while the 2 in the other
  // direction is kept.
  p.frames_x = 0;
  std::vector<Byte> bytes = ParticlesBytes(p, false);
  Particles back;
  File f(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.frames_x, 1);
  EXPECT_EQ(back.frames_y, 2);
}

TEST(ParticlesFile, SaveByNameKeepsTheOldFileOnFailureAndTheCacheLoadsIt) {
  const Particles p = ChangedParticles();
  // The shared helper drives the save through this callback with names of its own choosing.
  XNTest::ExpectSafeSave("Particles::save", [&](const Str &name) { return p.save(name, true); }, XNTest::ReadOnlyTarget::Replaced);
  XNTest::TempFolder dir;
  const std::string path = dir / "fire.prtc";
  ASSERT_TRUE(p.save(XNTest::Name(path), true));
  {
    // The inner block ends the life of this pointer before the cache is emptied below.
    ParticlesPtr shared(XNTest::Name(path));
    ASSERT_TRUE(shared.get());
    EXPECT_EQ(shared->particles.elms(), 3);
    EXPECT_EQ(ParticlesCache.elms(), 1);
  }
  ParticlesCacheDel();
  EXPECT_EQ(ParticlesCache.elms(), 0);
  // A file that cannot be opened resets the object just as a damaged one does.
  Particles missing = ChangedParticles();
  EXPECT_FALSE(missing.load(XNTest::Name(dir / "none.prtc")));
  ExpectParticlesDefaults(missing);
}

TEST(Particles, CreatedParticlesAreDeadThenAliveSpreadOverTheirLife) {
  GlobalRandom = Random(7u, 8u, 9u, 10u);
  Particles p;
  p.create(ImagePtr(), Color(255, 128, 0, 255), 100, 0.5f, 2);
  EXPECT_EQ(p.source_kind, 1);
  for (const Particle &q : p.particles) ASSERT_FALSE(q.alive());
  // The first update emits the dead particles. It gives them ages scattered over the life of 2
  // rather than starting them together.
  ASSERT_TRUE(p.update(0.01f));
  // Both start at the opposite end of the range, so the first particle replaces them. With 100
  // particles the youngest should fall in the first tenth of the life and the oldest in the last.
  Flt low = 2, high = 0;
  for (const Particle &q : p.particles) {
    ASSERT_TRUE(q.alive());
    EXPECT_EQ(q.life, 2);
    EXPECT_EQ(q.radius, 0.5f);
    EXPECT_GE(q.time, 0);
    EXPECT_LT(q.time, 2);
    low = std::min(low, q.time), high = std::max(high, q.time);
  }
  EXPECT_LT(low, 0.2f);
  EXPECT_GT(high, 1.8f);
}

TEST(Particles, RadiusVariationTakesWholeSteps) {
  GlobalRandom = Random(1u, 2u, 3u, 4u);
  // The variation is cut to whole steps, and a step of n multiplies or divides the radius by 1 +
  // n. So 2 allows 1/3, 1/2, 1, 2 and 3, 0.9 allows no change, and the sign makes no difference.
  struct Case {
    Flt random;
    std::set<Flt> factors;
  } cases[] = {{0.9f, {1}}, {2, {1.0f / 3, 0.5f, 1, 2, 3}}, {-2, {1.0f / 3, 0.5f, 1, 2, 3}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.random);
    Particles p;
    p.create(ImagePtr(), Color(255, 255, 255, 255), 400, 1, 1);
    p.radius_random = c.random;
    p.update(0.01f);
    std::set<Flt> seen;
    // The base radius is 1 and the growth is at its default of 1, so a radius equals its factor.
    // The set compares floats exactly, and 400 particles are plenty for all five factors to turn
    // up.
    for (const Particle &q : p.particles) seen.insert(q.radius);
    EXPECT_EQ(seen, c.factors);
  }
}

TEST(Particles, EmitterFadesInAndOutThenDies) {
  Particles p;
  p.create(ImagePtr(), Color(255, 255, 255, 255), 1, 1, 1);
  p.emitter_life = 10, p.fade_in = 1, p.fade_out = 2;
  // Steps add up to times 0.5, 5, 9, 10 and 11. The fade is 0.5 / 1 on the way in, full at 5, (10
  // - 9) / 2 = 0.5 on the way out and 0 from 10 on, where update starts to return false.
  struct Step {
    Flt dt, fade;
    Bool result;
  } steps[] = {{0.5f, 0.5f, true}, {4.5f, 1, true}, {4, 0.5f, true}, {1, 0, false}, {1, 0, false}};
  for (const Step &s : steps) {
    SCOPED_TRACE(p.emitter_time + s.dt);
    EXPECT_EQ(p.update(s.dt), s.result);
    EXPECT_NEAR(p.fade, s.fade, 1e-6f);
  }
  Particles empty;
  EXPECT_FALSE(empty.update(1));
}

TEST(Particles, FollowMovesParticlesWithTheEmitter) {
  // At s, the part of its life a particle has used, a follow of 0.5 passes on (1 - s) squared of
  // the emitter's step: 0.81 at s = 0.1 and 0.01 at s = 0.9. A follow of 0 passes on nothing and 1
  // the whole step.
  struct Case {
    Flt follow;
    Flt young_moved, old_moved;  // of the emitter's 10-unit step, for particles at s = 0.1 and 0.9
  } cases[] = {{0, 0, 0}, {0.5f, 10 * 0.81f, 10 * 0.01f}, {1, 10, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.follow);
    Particles p;
    p.create(ImagePtr(), Color(255, 255, 255, 255), 2, 1, 1);
    p.follow = c.follow;
    p.update(0);  // the emitter's first matrix
    // Placed after the first update, which would otherwise emit over them. With a life of 1 the
    // time is s itself, and the zero time step below leaves the emitter's move as the sole cause
    // of motion.
    PlaceParticle(p.particles[0], Vec(1, 0, 0), 0.1f, 1);
    PlaceParticle(p.particles[1], Vec(1, 0, 0), 0.9f, 1);
    p.matrix.pos = Vec(10, 0, 0);
    ASSERT_TRUE(p.update(0));
    EXPECT_NEAR(p.particles[0].pos.x, 1 + c.young_moved, 1e-4f);
    EXPECT_NEAR(p.particles[1].pos.x, 1 + c.old_moved, 1e-4f);
  }
}

TEST(Particles, PaletteSettingsDeriveTheStage) {
  Particles p;
  // The index comes back as 1, and the mode stays 9 because the palette is still off.
  p.paletteIndex(7);
  EXPECT_EQ(p.paletteIndex(), 1);
  EXPECT_EQ(p.renderModeStored(), 9);
  p.palette(true);
  EXPECT_EQ(p.renderModeStored(), 15);
  p.paletteIndex(0);
  EXPECT_EQ(p.renderModeStored(), 14);
  // The display setting is global, so it is put back at the end for the tests that follow. While
  // it forbids palettes the mode in use falls back to 9, although the stored one was 14.
  const Bool allow = D.colorPaletteAllow;
  D.colorPaletteAllow = false;
  EXPECT_EQ(p.renderMode(), 9);
  D.colorPaletteAllow = true;
  EXPECT_EQ(p.renderMode(), 14);
  D.colorPaletteAllow = allow;
}

TEST(Particles, EmitAllKillsWithoutEmitWhileRestartEmits) {
  Particles p;
  p.create(ImagePtr(), Color(255, 255, 255, 255), 20, 1, 1);
  p.update(0.01f);
  p.emit = false;
  // Any time other than 0 will do; it lets the check after restart show that the clock was reset.
  p.emitter_time = 3;
  p.emitAll();
  for (const Particle &q : p.particles) EXPECT_FALSE(q.alive());
  EXPECT_NEAR(p.opacity(), 0, 0);
  // Restart emits once even though emit is off, and leaves that flag as it found it.
  p.restart();
  EXPECT_EQ(p.emitter_time, 0);
  EXPECT_FALSE(p.emit);
  for (const Particle &q : p.particles) EXPECT_TRUE(q.alive());
  Vec center;
  EXPECT_GT(p.opacity(&center), 0);
  // The particles come from the default ball of radius 1 around the origin, so the centre reported
  // for them has to lie inside it.
  EXPECT_LT(center.length(), 1);
}

TEST(Particles, MotionDampingGrowthAndOverflowingLife) {
  Particles p;
  p.create(ImagePtr(), Color(255, 255, 255, 255), 1, 1, 1);
  // Over a step of 0.5 the damping leaves (1 - 0.75)^0.5 = 0.5 of the velocity and the growth
  // multiplies the radius by 4^0.5 = 2.
  p.damping = 0.75f, p.radius_growth = 4, p.acceleration = Vec(0, -2, 0);
  p.update(0);
  PlaceParticle(p.particles[0], Vec(0, 0, 0), 0, 10);
  p.particles[0].vel = Vec(8, 0, 0);
  ASSERT_TRUE(p.update(0.5f));
  const Particle &q = p.particles[0];
  EXPECT_NEAR(q.vel.x, 4, 1e-5f);  // 8 x 0.25^0.5
  // The full -2 x 0.5 shows that acceleration is added after damping. The x position below is 4 x
  // 0.5, so it moves by the damped velocity, not the starting 8.
  EXPECT_NEAR(q.vel.y, -1, 1e-5f);
  EXPECT_NEAR(q.pos.x, 2, 1e-5f);
  EXPECT_NEAR(q.radius, 2, 1e-5f);
  // A particle past its life is emitted again, its overshoot carried into the new life.
  PlaceParticle(p.particles[0], Vec(0, 0, 0), 9.75f, 10);
  p.update(0.5f);
  // 9.75 + 0.5 passes the life of 10 by 0.25. The new life is 1, the one given to create, not the
  // 10 set by hand.
  EXPECT_NEAR(p.particles[0].time, 0.25f, 1e-5f);
  EXPECT_EQ(p.particles[0].life, 1);
}

// The arguments are time, life and whether the curve is smooth. The plain curve is a square root
// that rises over the first tenth of the life and falls over the rest: at 0.55 it is sqrt(0.45 /
// 0.9). The smooth one peaks at half the life, and a life of 0 gives 0 instead of a division.
TEST(ParticlesOpacity, CurvesOverLife) {
  EXPECT_EQ(ParticlesOpacity(1, 0, false), 0);
  EXPECT_NEAR(ParticlesOpacity(0.05f, 1, false), std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(ParticlesOpacity(0.1f, 1, false), 1, 1e-6f);
  EXPECT_NEAR(ParticlesOpacity(0.55f, 1, false), std::sqrt(0.5f), 1e-5f);
  // The tolerance is wider here because the square root magnifies a tiny rounding error near 0.
  EXPECT_NEAR(ParticlesOpacity(1, 1, false), 0, 1e-3f);
  EXPECT_NEAR(ParticlesOpacity(1, 2, true), 1, 1e-6f);
}

// Each source kind emits inside its shape; kinds without their object emit at the matrix's place.
TEST(ParticlesSources, EachKindEmitsInsideItsSource) {
  GlobalRandom = Random(3u, 1u, 4u, 1u);
  const Shape box(Box(Vec(10, 0, 0), Vec(11, 1, 1)));
  const Shape shapes[2] = {Shape(Ball(0.5f, Vec(-20, 0, 0))), Shape(Ball(0.5f, Vec(20, 0, 0)))};
  const OrientP point(Vec(0, 0, 1), Vec(0, 1, 0), Vec(7, 8, 9));
  // Bone a runs from the origin to z = 2 and b from there to x = 1; b alone is a body part, so the
  // two choices of bones give different places.
  Skeleton skel = XNTest::TestSkeleton({{"a", -1, Vec(0, 0, 0), Vec(0, 0, 1), 2, 0}, {"b", 0, Vec(0, 0, 2), Vec(1, 0, 0), 1, BONE_BODY_PART}});
  AnimatedSkeleton anim;
  anim.create(&skel, 1, Matrix().identity());
  // The pose lifts the bones by 100 in y, which tells posed positions from those at rest.
  for (PoseBone &b : anim.bones) b.matrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 100, 0));
  Mesh mesh;
  mesh.create(1);
  MeshBase &base = mesh.parts[0].base;
  base.create(3, 0, 1, 0, VERTEX_POSITION);
  base.position[0] = Vec(0, 0, 0), base.position[1] = Vec(1, 0, 0), base.position[2] = Vec(0, 1, 0);
  base.triVertices[0] = VecI(0, 1, 2);
  MeshPtr mesh_ptr;
  mesh_ptr = &mesh;
  // The shift of 50 in z marks the sources that go through the system's matrix: they emit at z 50
  // and up, the others near their own place.
  const Matrix moved(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 50));

  struct Case {
    const char *what;
    std::function<void(Particles &)> set;
    std::function<bool(const Vec &)> inside;
  } cases[] = {
      {"1: the own shape through the matrix", [&](Particles &p) { p.source(box); },
       [](const Vec &v) { return v.x >= 10 && v.x <= 11 && v.y >= 0 && v.y <= 1 && v.z >= 50 && v.z <= 51; }},
      {"2: a borrowed shape, no matrix", [&](Particles &p) { p.source(&box); },
       [](const Vec &v) { return v.x >= 10 && v.x <= 11 && v.z >= 0 && v.z <= 1; }},
      {"2: no shape", [&](Particles &p) { p.source(static_cast<const Shape *>(nullptr)); }, [](const Vec &v) { return v == Vec(0, 0, 50); }},
      {"3: one of the shapes", [&](Particles &p) { p.source(shapes, 2); },
       [](const Vec &v) { return std::fabs(std::fabs(v.x) - 20) <= 0.5f && std::fabs(v.y) <= 0.5f; }},
      {"3: no shapes", [&](Particles &p) { p.source(shapes, -3); }, [](const Vec &v) { return v == Vec(0, 0, 50); }},
      {"4: a point", [&](Particles &p) { p.source(&point); }, [](const Vec &v) { return v == Vec(7, 8, 9); }},
      {"5: any bone", [&](Particles &p) { p.source(&anim, false); },
       [](const Vec &v) { return (v.x == 0 && v.y == 100 && v.z >= 0 && v.z <= 2) || (v.x >= 0 && v.x <= 1 && v.y == 100 && v.z == 2); }},
      {"5: body parts only", [&](Particles &p) { p.source(&anim, true); },
       [](const Vec &v) { return v.x >= 0 && v.x <= 1 && v.y == 100 && v.z == 2; }},
      {"6: the mesh through the matrix", [&](Particles &p) { p.source(mesh_ptr); },
       [](const Vec &v) { return v.x >= 0 && v.y >= 0 && v.x + v.y <= 1.0001f && v.z == 50; }},
      {"7: the mesh as posed", [&](Particles &p) { p.source(mesh_ptr, &anim); },
       [](const Vec &v) { return v.x >= 0 && v.y >= 0 && v.x + v.y <= 1.0001f && v.z == 0; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Particles p;
    p.create(ImagePtr(), Color(255, 255, 255, 255), 200, 1, 1);
    p.matrix = moved;
    c.set(p);
    // The step is tiny and the velocity is at its default, so the positions tested are still those
    // of the emission.
    ASSERT_TRUE(p.update(0.001f));
    for (const Particle &q : p.particles) ASSERT_TRUE(c.inside(q.pos)) << q.pos.x << ", " << q.pos.y << ", " << q.pos.z;
  }
  Particles p;
  p.source(&anim, true);
  // Asking for body parts lists the one bone that qualifies. Asking for any bone leaves the list
  // empty, as checked below.
  EXPECT_EQ(p.sourceBones().elms(), 1);
  EXPECT_EQ(p.sourceCount(), 1);
  p.source(&anim, false);
  EXPECT_EQ(p.sourceBones().elms(), 0);
  p.source(mesh_ptr);
  EXPECT_EQ(p.sourceMesh().get(), &mesh);
  p.source(&point);
  // Choosing another source lets go of the mesh held before.
  EXPECT_FALSE(p.sourceMesh().get());
  p.create(ImagePtr(), Color(255, 255, 255, 255), 5, 1, 1);
  // Kind 0 means no source, so update reports false even with five particles present.
  p.source_kind = 0;
  EXPECT_FALSE(p.update(1));
}
