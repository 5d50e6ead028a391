// Joint records over arbitrary bytes between two dynamic balls: a record that loads leaves a
// joint of its kind (or none for kind 0, or when it breaks at once) that steps and saves to a
// record loading to the same kind and size; one that does not load leaves no joint. The first
// byte picks the kind put behind version 0.
#include <cstdint>
#include <vector>

#include "file/File.h"
#include "geometry/Ball.h"
#include "math/MathConstants.h"
#include "physics/Actor.h"
#include "physics/Joint.h"
#include "physics/Physics.h"
#include "physics/backend/Constraint.h"
#include "Require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  if (!Physics.created()) Physics.create(u"Bin/", 0, 0);
  static Actor a, b;
  if (!a.actor) {
    a.create(Ball(0.5f, Vec(0, 0, 0)), 1).gravity(false);
    b.create(Ball(0.5f, Vec(0, 0, 0)), 1).gravity(false);
  }
  // Both balls back in their places, at rest, whatever the last input did to them.
  Actor *balls[] = {&a, &b};
  for (Int i = 0; i < 2; i++) {
    Matrix m = MatrixIdentity;
    m.pos = Vec(Flt(i), 5, 0);
    balls[i]->matrix(m).vel(Vec(0, 0, 0)).angVel(Vec(0, 0, 0));
  }
  std::vector<uint8_t> stream = {0, uint8_t(data[0] % 7)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Joint j;
  Actor *second = data[0] & 0x80 ? nullptr : &b;
  if (!j.load(f, a, second)) {
    Require(!j.created());
    return 0;
  }
  if (!j.created()) return 0;
  Require(j.constraint->kind() == stream[1]);
  Physics.startSimulation(1.0f / 60);
  Physics.stopSimulation();
  File saved;
  saved.writeMem();
  Require(j.save(saved) && saved.pos(0));
  Joint again;
  Require(again.load(saved, a, second));
  if (j.broken()) return 0;  // saved as kind 0
  Require(again.created() && again.constraint->kind() == j.constraint->kind());
  File resaved;
  resaved.writeMem();
  Require(again.save(resaved) && resaved.size() == saved.size());
  return 0;
}
