/*
 * Checks how ShaderParam turns values into 16-byte shader registers, when it raises its changed
 * flag, and how translation records connect the packed CPU layout with the GPU one. Setters write
 * to the parameter's data and mark the flag; tests clear the flag by hand where they need to see
 * the next mark. Structures go through records that optimize() has merged, so it runs between
 * adding the records and setStruct(). An element view has no storage of its own and writes into
 * its base.
 */
#include "graphics/ShaderParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

using namespace XN;

namespace {
// A defined parameter of gpu_size register bytes, all zero, with a clear changed flag.
struct SpDefinedParam {
  explicit SpDefinedParam(Int gpu_size, Int cpu_size = 16) {
    param.define(cpu_size, gpu_size, 0);
    *param.changed = 0;
  }
  // Counts in floats, so register n starts at index 4 * n.
  Flt floatAt(Int i) const { return reinterpret_cast<const Flt *>(param.data)[i]; }
  Bool allZero() const {
    for (Int i = 0; i < param.gpuSize; i++)
      if (param.data[i]) return false;
    return true;
  }
  ShaderParam param;
};

// Records of {cpu, gpu, size} for a parameter built as the compiler builds them.
void SpAddRecords(ShaderParam &p, std::vector<ShaderTranslation> records) {
  // Resized first, because the loop assigns to existing elements. Nothing is merged here; callers
  // run optimize() when they need the merged list.
  p.translation.setNum(Int(records.size()));
  for (size_t i = 0; i < records.size(); i++) p.translation[Int(i)] = records[i];
}
std::vector<ShaderTranslation> SpRecords(const Mems<ShaderTranslation> &list) { return std::vector<ShaderTranslation>(list.begin(), list.end()); }
}  // namespace

namespace XN {
// Placed in the type's own namespace so that the comparison of vectors finds it by
// argument-dependent lookup.
bool operator==(const ShaderTranslation &a, const ShaderTranslation &b) { return a.cpuOffset == b.cpuOffset && a.gpuOffset == b.gpuOffset && a.size == b.size; }
}  // namespace XN

TEST(ShaderParam, Matrix4IsStoredByColumns) {
  SpDefinedParam p(64);
  p.param.set(Matrix4(Vec4(1, 2, 3, 4), Vec4(5, 6, 7, 8), Vec4(9, 10, 11, 12), Vec4(13, 14, 15, 16)));
  // Each register takes one component from all four rows: the first holds the x values 1, 5, 9,
  // 13.
  const Flt want[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
  for (Int i = 0; i < 16; i++) EXPECT_EQ(p.floatAt(i), want[i]) << i;
  EXPECT_EQ(*p.param.changed, 1);
}

TEST(ShaderParam, GuardedSettersWriteOnlyWhenTheParameterHoldsThem) {
  const Matrix m{Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9), Vec(10, 11, 12)};
  // The sizes sit on or around each setter's limit. The last three-component register needs only
  // 12 bytes, so Vec at index 2 fits from 2 * 16 + 12 = 44 bytes, while GpuMatrix at index 1 needs
  // 2 * 48 = 96.
  struct Case {
    const char *setter;
    Int gpuSize;
    Bool writes;
    std::function<void(ShaderParam &)> call;
  } cases[] = {
      {"Matrix3", 44, true, [&](ShaderParam &p) { p.set(Matrix3(m)); }},
      {"Matrix3", 32, false, [&](ShaderParam &p) { p.set(Matrix3(m)); }},
      {"Vec,2", 44, true, [](ShaderParam &p) { p.set(Vec(1, 2, 3), 2); }},
      {"Vec,2", 43, false, [](ShaderParam &p) { p.set(Vec(1, 2, 3), 2); }},
      {"Vec,-1", 64, false, [](ShaderParam &p) { p.set(Vec(1, 2, 3), -1); }},
      {"Vec4,1", 32, true, [](ShaderParam &p) { p.set(Vec4(1, 2, 3, 4), 1); }},
      {"Vec4,1", 31, false, [](ShaderParam &p) { p.set(Vec4(1, 2, 3, 4), 1); }},
      {"Matrix", 48, true, [&](ShaderParam &p) { p.set(m); }},
      {"Matrix", 47, false, [&](ShaderParam &p) { p.set(m); }},
      {"Matrix4", 63, false, [](ShaderParam &p) { p.set(Matrix4().identity()); }},
      {"GpuMatrix,1", 96, true, [&](ShaderParam &p) { p.set(GpuMatrix(m), 1); }},
      {"GpuMatrix,1", 95, false, [&](ShaderParam &p) { p.set(GpuMatrix(m), 1); }},
      {"Matrix,Matrix,1", 95, false, [&](ShaderParam &p) { p.set(m, m, 1); }},
  };
  for (const Case &c : cases) {
    SpDefinedParam p(c.gpuSize);
    c.call(p.param);
    // Flag and data are checked together: a setter that does not fit must neither write nor mark.
    EXPECT_EQ(*p.param.changed, c.writes ? 1 : 0) << c.setter << " on " << c.gpuSize;
    EXPECT_EQ(p.allZero(), !c.writes) << c.setter << " on " << c.gpuSize;
  }
  // The Matrix3 form leaves the w lanes; the Matrix form fills them with the position.
  SpDefinedParam p(48);
  // Puts a 7 in the first w lane, so that the checks can tell a lane left alone from one written
  // with zero.
  p.param.set(Vec4(0, 0, 0, 7), 0);
  p.param.set(Matrix3(m));
  EXPECT_EQ(p.floatAt(0), 1);
  EXPECT_EQ(p.floatAt(1), 4);
  EXPECT_EQ(p.floatAt(3), 7);
  p.param.set(m);
  // The w lanes take the position by component: x 10 in the first register, z 12 in the third.
  EXPECT_EQ(p.floatAt(3), 10);
  EXPECT_EQ(p.floatAt(11), 12);
}

TEST(ShaderParam, ArraySettersClipToTheParameter) {
  const Vec4 v4[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  SpDefinedParam a(32);
  // Two of the three vectors fit into 32 bytes; the third would run past the end.
  a.param.setArray(v4, 3);
  EXPECT_EQ(a.floatAt(7), 8);
  const Vec v[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  SpDefinedParam b(28);  // (28 + 4) / 16 = 2 vectors
  b.param.setArray(v, 3);
  EXPECT_EQ(b.floatAt(4), 4);
  EXPECT_EQ(b.floatAt(6), 6);
  // The lane between two vectors is skipped, not filled.
  EXPECT_EQ(b.floatAt(3), 0);
  SpDefinedParam c(48);
  // A null array is allowed here because the count is 0.
  c.param.setArray(static_cast<const GpuMatrix *>(nullptr), 0);
  EXPECT_EQ(*c.param.changed, 1);  // marks even for none
}

TEST(ShaderParam, UnguardedSettersWriteNothingIntoAnUndefinedParameter) {
  ShaderParam undefined;
  // With no data defined these calls must return without touching memory, and they must not
  // allocate any either.
  undefined.set(1.0f);
  undefined.set(Vec4(1, 2, 3, 4));
  undefined.set(Color(1, 2, 3, 4));
  undefined.setStruct("abcd");
  undefined.setConditional(Vec(1, 2, 3));
  EXPECT_EQ(undefined.data, nullptr);
  SpDefinedParam p(16);
  p.param.set(Color(255, 0, 51, 255));
  // Colour bytes are scaled to 0..1: 255 gives 1 and 51 gives 0.2.
  EXPECT_EQ(p.floatAt(0), 1);
  EXPECT_FLOAT_EQ(p.floatAt(2), 0.2f);
  p.param.set(VecI2(3, -4));
  EXPECT_EQ(p.floatAt(1), -4);
  p.param.set(true);
  EXPECT_EQ(p.floatAt(0), 1);
}

TEST(ShaderParam, ConditionalSettersMarkOnlyOnADifferentBitPattern) {
  struct Case {
    Flt stored, value;
    Bool marks;
  } cases[] = {{0.0f, 0.0f, false}, {0.0f, -0.0f, true}, {1.5f, 1.5f, false}, {1.5f, 2.5f, true}};
  // 0.0 and -0.0 are equal as numbers but differ in the sign bit, so storing one over the other
  // has to mark.
  for (const Case &c : cases) {
    SpDefinedParam p(16);
    // This setter marks unconditionally, so the flag is cleared again before the conditional one
    // is tried.
    p.param.set(c.stored);
    *p.param.changed = 0;
    p.param.setConditional(c.value);
    EXPECT_EQ(*p.param.changed, c.marks ? 1 : 0) << c.stored << " then " << c.value;
  }
  SpDefinedParam p(16);
  p.param.setConditional(Vec2(0, 0));
  EXPECT_EQ(*p.param.changed, 0);
  p.param.setConditional(Vec(0, 0, NAN));
  EXPECT_EQ(*p.param.changed, 1);
  *p.param.changed = 0;
  // The same NaN is already stored, yet the Vec form marks again: it compares values, unlike the
  // single float form above, which compares bits.
  p.param.setConditional(Vec(0, 0, NAN));
  EXPECT_EQ(*p.param.changed, 1);  // a NaN never equals
}

TEST(ShaderParam, OptimizeMergesRecordsContiguousOnBothSides) {
  // The first two records are {0, 0, 4} and {16, 4, 4}: they touch on the GPU side, but the CPU
  // side jumps from 4 to 16.
  std::vector<ShaderTranslation> matrix;  // float4x4: transposed, nothing merges
  for (Int k = 0; k < 4; k++)
    for (Int r = 0; r < 4; r++) matrix.push_back({4 * (r * 4 + k), 16 * k + 4 * r, 4});
  std::vector<ShaderTranslation> float4s, floats;
  // Each record ends where the next begins on both sides, so eight of 16 bytes become one of 128.
  for (Int e = 0; e < 8; e++) float4s.push_back({16 * e, 16 * e, 16});
  // Here the CPU side is contiguous and the GPU side is not: each float begins a new register.
  for (Int e = 0; e < 4; e++) floats.push_back({4 * e, 16 * e, 4});
  struct Case {
    const char *type;
    std::vector<ShaderTranslation> records;
    size_t count;
    ShaderTranslation first;
  } cases[] = {{"float4x4", matrix, 16, {0, 0, 4}}, {"float4[8]", float4s, 1, {0, 0, 128}}, {"float[4]", floats, 4, {0, 0, 4}}};
  for (const Case &c : cases) {
    ShaderParam p;
    SpAddRecords(p, c.records);
    p.optimize();
    // Stops the test on a wrong count, before the first record is read from a list that might be
    // empty.
    ASSERT_EQ(size_t(p.optimized.elms()), c.count) << c.type;
    EXPECT_TRUE(p.optimized[0] == c.first) << c.type;
  }
  // setStruct copies through the merged records: float[4] spreads over four registers.
  ShaderParam p;
  p.define(16, 64, 4);
  SpAddRecords(p, floats);
  p.optimize();
  const Flt packed[4] = {1, 2, 3, 4};
  p.setStruct(packed);
  for (Int e = 0; e < 4; e++) EXPECT_EQ(reinterpret_cast<const Flt *>(p.data)[4 * e], packed[e]);
}

TEST(ShaderParam, ElementViewSharesItsBasesDataAndFlag) {
  ShaderParam base;
  base.define(48, 64, 4);  // float3[4]
  SpAddRecords(base, {{0, 0, 12}, {12, 16, 12}, {24, 32, 12}, {36, 48, 12}});
  base.optimize();
  *base.changed = 0;
  ShaderParam view;
  view.setElementOf(base, 2);
  EXPECT_TRUE(view.elementView);
  // Element 2 begins at its record's GPU offset of 32, and that record {24, 32, 12} is rebased to
  // {0, 0, 12}. The pointer leads into the base's data, so the base has to outlive the view.
  EXPECT_EQ(view.data, base.data + 32);
  EXPECT_EQ(view.changed, base.changed);
  EXPECT_TRUE(SpRecords(view.translation) == std::vector<ShaderTranslation>({{0, 0, 12}}));
  // The size ends with the last byte used, 12, and not with the full register of 16.
  EXPECT_EQ(view.gpuSize, 12);
  EXPECT_EQ(view.cpuSize, 12);
  EXPECT_EQ(view.elements, 0);
  view.set(Vec(7, 8, 9));
  EXPECT_EQ(*base.changed, 1);
  // Byte 32 is float 8, so the write through the view shows up in the base.
  EXPECT_EQ(reinterpret_cast<const Flt *>(base.data)[8], 7);
  // Out-of-range elements and a second call leave the parameter as it is.
  ShaderParam outside;
  // Four elements allow the indices 0 to 3.
  outside.setElementOf(base, 4);
  EXPECT_FALSE(outside.elementView);
  view.setElementOf(base, 0);
  EXPECT_EQ(view.data, base.data + 32);
}

TEST(ShaderParamDeathTest, ElementViewOfARaggedArrayStops) {
  ShaderParam base;
  base.define(20, 64, 2);
  // Three records cannot be shared out evenly between two elements, so no element layout can be
  // derived.
  SpAddRecords(base, {{0, 0, 12}, {12, 16, 4}, {16, 32, 4}});
  ShaderParam view;
  // The statement runs in a child process, so its exit does not end the test run.
  EXPECT_EXIT(view.setElementOf(base, 1), testing::ExitedWithCode(255), "Shader Mod");
}

TEST(ShaderParam, FindGivesTheTablesParameterAndNeverCreates) {
  EXPECT_EQ(FindShaderParam("ShaderParamTestValue"), nullptr);
  // Looks in the table directly, to show that the failed search above did not add an entry.
  EXPECT_EQ(ShaderParams.find(Str8("ShaderParamTestValue")), nullptr);

  // Unlike the searches, get() creates the missing entry, still undefined with a CPU size of 0.
  ShaderParam *made = ShaderParams.get(Str8("ShaderParamTestValue"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(static_cast<CChar8 *>(made->name), "ShaderParamTestValue");
  EXPECT_EQ(made->cpuSize, 0);
  EXPECT_EQ(FindShaderParam("ShaderParamTestValue"), made);
  EXPECT_EQ(FindShaderParam("shaderParamTestValue"), nullptr);  // names are case-sensitive
  EXPECT_EQ(FindShaderParam(nullptr), nullptr);
  // The table is global, so the entry is taken out again to keep the name absent for a repeated
  // run.
  ShaderParams.removeKey(Str8("ShaderParamTestValue"));
}
