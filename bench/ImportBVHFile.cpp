// Importing a generated BVH file of 10,000 frames over 60 joints (a root with six channels and
// 59 joints with three rotation channels each: 183 values a frame) through ImportBVH into a
// skeleton and an animation, next to a plain reader written here that finds the motion part and
// parses every value with std::from_chars into one array, nothing more. ImportBVH also builds
// the bones, turns every frame's rotations into orientation keys relative to the parent bones,
// scales the key times into seconds and mirrors both into the engine's axes. Counters as
// BenchImportPair.h gives them, the ratio values_per_s_vs_plain; the goal is at least 0.5.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BenchImportPair.h"
#include "BenchKeepFreedMemory.h"
#include "animation/Skeleton.h"
#include "import/ImportBVH.h"
#include "mesh/ImportAnimation.h"

using namespace XN;

namespace {
constexpr Int BVHBenchJoints = 60, BVHBenchFrames = 10000, BVHBenchValues = 6 + (BVHBenchJoints - 1) * 3;

// Chains below the root: five of eleven joints and one of four, each joint 2 units from its parent.
std::string BVHBenchText() {
  std::string text = "HIERARCHY\nROOT Hips\n{\n OFFSET 0 0 0\n CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n";
  Int made = 1;
  for (Int limb = 0; made < BVHBenchJoints; limb++) {
    Int depth = 0;
    for (; depth < 11 && made < BVHBenchJoints; depth++, made++) {
      text += "JOINT L" + std::to_string(limb) + "J" + std::to_string(depth) + "\n{\n OFFSET " + std::to_string(depth ? 0 : limb - 2) + " 2 0\n";
      text += " CHANNELS 3 Zrotation Xrotation Yrotation\n";
    }
    text += " End Site\n {\n  OFFSET 0 2 0\n }\n";
    for (Int d = 0; d < depth; d++) text += "}\n";
  }
  text += "}\nMOTION\nFrames: " + std::to_string(BVHBenchFrames) + "\nFrame Time: 0.0333333\n";
  char value[32];
  for (Int f = 0; f < BVHBenchFrames; f++) {
    for (Int v = 0; v < BVHBenchValues; v++) {
      std::snprintf(value, sizeof(value), "%.4f ", 40 * std::sin(0.01 * f + v));
      text += value;
    }
    text += "\n";
  }
  return text;
}

// Every number after the frame time, into one array.
Long BVHPlainRead(const std::string &path) {
  const std::string bytes = BenchFileText(path);
  const char *s = bytes.data() + bytes.find("Frame Time:") + 11, *e = bytes.data() + bytes.size();
  std::vector<Flt> values;
  Flt frame_time = 0;
  Bool first = true;
  while (s < e) {
    while (s < e && Byte(*s) <= ' ') s++;
    if (s == e) break;
    Flt v;
    auto [end, error] = std::from_chars(s, e, v);
    s = end;
    if (error != std::errc()) break;
    if (first) {
      frame_time = v;
      first = false;
    } else {
      values.push_back(v);
    }
  }
  return frame_time > 0 ? Long(values.size()) : 0;
}

void BM_ImportBVHVsPlainReader(benchmark::State &state) {
  const std::string text = BVHBenchText();
  BenchKeepFreedMemory();
  BenchImportPair(
      state, ".bvh", text.data(), text.size(),
      [](const Str &name) {
        Skeleton skeleton;
        ImportAnimation animation;
        ImportBVH(name, &skeleton, &animation);
        Int root = animation.animation.findBoneI("Hips");
        return root < 0 || skeleton.bones.elms() != BVHBenchJoints ? 0 : Long(animation.animation.bones[root].keys.orns.elms()) * BVHBenchValues;
      },
      BVHPlainRead, "values_per_s_vs_plain");
}
BENCHMARK(BM_ImportBVHVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
