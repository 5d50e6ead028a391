/*
 * Builds parameter, image, shader text and technique tables in memory, saves them with
 * ShaderFile::save and checks what ShaderFile::load makes of the result. A load fills the given
 * Shader and also enters parameters and images in the global maps ShaderParams and ShaderImages,
 * so the round trip compares both places. Because those maps outlive a Shader, the tests forget
 * their parameter names around the loads. Further tests damage the bytes, pass tables that load or
 * save must refuse, pin down stored sizes, and check the texts with which a conflict ends the
 * process.
 */
#include "shader/ShaderFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "support/ExactText.h"
#include "support/SafeSave.h"
#include "support/ShaderFiles.h"

using namespace XN;
using XNTest::ShaderTables;

namespace {
// The names the fixture forgets before and after a test. A parameter left in the global map would
// keep its old value on the next load, so a name added to FillTables belongs here too.
const char *const FileParams[] = {"SfMatrixCam", "SfArr", "SfLight", "SfZero"};

// A record is CPU offset, GPU offset and size, in bytes. The loops walk the GPU side in rising
// order and take the CPU side transposed: k = 1, row = 2 gives CPU offset 4 * (2 * 4 + 1) = 36 and
// GPU offset 16 + 8 = 24.
std::vector<ShaderTranslation> Matrix4x4Records() {
  std::vector<ShaderTranslation> r;
  for (Int k = 0; k < 4; k++)
    for (Int row = 0; row < 4; row++) r.push_back({4 * (row * 4 + k), 16 * k + 4 * row, 4});
  return r;
}

// The tables of a file with a matrix (default data), a float[4], a structure and an all-zero
// parameter, one image, one vertex and two pixel texts and two techniques.
void FillTables(ShaderTables &t, Int matrix_gpu = 64) {
  // The conflict test passes 80 as matrix_gpu to get a parameter of the same name whose GPU size
  // disagrees.
  ShaderParam &m = t.param("SfMatrixCam", 64, matrix_gpu, 0, Matrix4x4Records());
  for (Int i = 0; i < 16; i++) reinterpret_cast<Flt *>(m.data)[i] = Flt(i + 1);
  // Four floats lie 4 bytes apart on the CPU but take one 16-byte register each on the GPU, hence
  // sizes 16 and 64.
  t.param("SfArr", 16, 64, 4, {{0, 0, 4}, {4, 16, 4}, {8, 32, 4}, {12, 48, 4}});
  // The float at CPU byte 12 moves to GPU byte 16, so 16 CPU bytes spread over two registers.
  t.param("SfLight", 16, 32, 0, {{0, 0, 12}, {12, 16, 4}});
  t.param("SfZero", 4, 16, 0, {{0, 0, 4}});
}

// A row holds the name, the vertex and pixel text indices, the images by stage, then the vertex
// and the pixel bindings. A binding is parameter, first register, register count and byte offset
// into the data. B uses pixel text 1, so SaveAll has to pass two pixel texts.
std::vector<XNTest::TechRow> Techs() {
  return {{"A", 0, 0, {{0, "SfCol"}, {260, "SfCol"}}, {{"SfMatrixCam", 0, 4, 0}}, {{"SfArr", 0, 4, 0}, {"SfLight", 4, 2, 0}}},
          {"B", 0, 1, {}, {{"SfArr", 2, 2, 0}}, {{"SfZero", 0, 1, 0}}}};
}

Bool SaveAll(ShaderTables &t, const std::string &name = "File") { return t.save(name, {"vertex text"}, {"pixel one", "pixel two"}, Techs(), {"SfCol"}); }

std::vector<ShaderTranslation> SfRecords(const Mems<ShaderTranslation> &list) { return std::vector<ShaderTranslation>(list.begin(), list.end()); }
std::string SfCodeText(const ShaderCode &c) { return std::string(reinterpret_cast<const char *>(c.code.data()), size_t(c.code.elms())); }

class ShaderFileTest : public testing::Test {
 protected:
  void SetUp() override { XNTest::ForgetShaderParams({FileParams[0], FileParams[1], FileParams[2], FileParams[3]}); }
  void TearDown() override {
    // The shader goes before the parameters, because its techniques hold pointers to their data,
    // changed flags and vec4s.
    shader.del();
    XNTest::ForgetShaderParams({FileParams[0], FileParams[1], FileParams[2], FileParams[3]});
  }
  Shader shader;
};
}  // namespace

namespace XN {
// Comparing two vectors of records finds this operator by argument-dependent lookup, so it has to
// be declared in XN and not among the helpers above.
bool operator==(const ShaderTranslation &a, const ShaderTranslation &b);
}

TEST_F(ShaderFileTest, SavedFileLoadsBackTheSameTables) {
  ShaderTables t;
  FillTables(t);
  ASSERT_TRUE(SaveAll(t));
  ASSERT_TRUE(ShaderFile::load(shader, u"File"));
  for (const char *name : FileParams) {
    const ShaderParam &want = *t.params.find(Str8(name));
    const ShaderParam *got = ShaderParams.find(Str8(name));
    ASSERT_NE(got, nullptr) << name;
    EXPECT_EQ(got->cpuSize, want.cpuSize) << name;
    EXPECT_EQ(got->gpuSize, want.gpuSize) << name;
    EXPECT_EQ(got->elements, want.elements) << name;
    EXPECT_EQ(got->vec4s, want.vec4s) << name;
    EXPECT_TRUE(SfRecords(got->translation) == SfRecords(want.translation)) << name;
    EXPECT_TRUE(SfRecords(got->optimized) == SfRecords(want.optimized)) << name;
    // The data is kept in GPU layout, so the comparison runs over gpuSize: for SfArr 64 bytes, not
    // the 16 of the CPU side.
    EXPECT_EQ(std::memcmp(got->data, want.data, size_t(want.gpuSize)), 0) << name;
    // A freshly loaded parameter counts as changed, so a commit that reads it uploads the default.
    EXPECT_EQ(*got->changed, 1) << name;
  }
  EXPECT_NE(ShaderImages.find(Str8("SfCol")), nullptr);
  ASSERT_EQ(shader.vs.elms(), 1);
  ASSERT_EQ(shader.ps.elms(), 2);
  EXPECT_EQ(SfCodeText(shader.ps[1]), "pixel two");
  ASSERT_EQ(shader.techs.elms(), 2);
  const ShaderTech &a = shader.techs[0], &b = shader.techs[1];
  EXPECT_STREQ(static_cast<CChar8 *>(a.name), "A");
  EXPECT_EQ(b.psIndex, 1);
  ASSERT_EQ(a.images.elms(), 2);
  EXPECT_EQ(a.images[1].stage, 260);
  EXPECT_EQ(a.images[0].image, ShaderImages.find(Str8("SfCol")));
  // countPtr: 4 registers of a 64-byte parameter follow its vec4s; 2 keep their own count.
  ShaderParam *arr = ShaderParams.find(Str8("SfArr"));
  EXPECT_EQ(a.psParams[0].countPtr, &arr->vec4s);
  EXPECT_EQ(b.vsParams[0].countPtr, &b.vsParams[0].count);
  EXPECT_EQ(b.vsParams[0].param, arr);
  // Bindings point at the parameter's own data and flag instead of copying them, so a later change
  // of the parameter reaches the techniques bound to it.
  EXPECT_EQ(a.psParams[1].data, ShaderParams.find(Str8("SfLight"))->data);
  EXPECT_EQ(a.vsParams[0].changed, ShaderParams.find(Str8("SfMatrixCam"))->changed);
  EXPECT_EQ(a.program, 0u);  // no device object before first use
}

TEST_F(ShaderFileTest, ASecondFileSharesTheParametersAndKeepsTheirValues) {
  ShaderTables first, second;
  FillTables(first);
  FillTables(second);
  // Differs from the first file's 1, so a load that overwrote the existing parameter would show
  // below.
  reinterpret_cast<Flt *>(second.params.find(Str8("SfMatrixCam"))->data)[0] = 99;
  ASSERT_TRUE(SaveAll(first));
  ASSERT_TRUE(SaveAll(second));
  // Both tables are saved under the name "File"; the path set here picks the folder the next load
  // reads.
  MainShader.path = XNTest::Name(first.folder.path + "/");
  ASSERT_TRUE(ShaderFile::load(shader, u"File"));
  ShaderParam *cam = ShaderParams.find(Str8("SfMatrixCam"));
  Shader other;
  MainShader.path = XNTest::Name(second.folder.path + "/");
  ASSERT_TRUE(ShaderFile::load(other, u"File"));
  EXPECT_EQ(ShaderParams.find(Str8("SfMatrixCam")), cam);
  EXPECT_EQ(reinterpret_cast<const Flt *>(cam->data)[0], 1);  // the first file's default stays
  EXPECT_EQ(other.techs[0].vsParams[0].param, cam);
  EXPECT_EQ(shader.techs[0].vsParams[0].param, cam);
}

TEST_F(ShaderFileTest, DamagedFilesAreRefusedAndLeaveTheShaderEmpty) {
  ShaderTables t;
  FillTables(t);
  ASSERT_TRUE(SaveAll(t));
  std::vector<Byte> good = XNTest::ReadBytes(t.folder / "File");
  // The offsets follow the file's start: a 9-byte header (bytes 0, 4 and 8 are altered here), then
  // the parameter count from byte 9. Cutting at 40 bytes ends inside the parameters, since the
  // matrix data alone takes 64.
  struct Case {
    const char *what;
    std::function<void(std::vector<Byte> &)> damage;
  } cases[] = {
      {"magic", [](std::vector<Byte> &f) { f[0] = 'X'; }},
      {"version 1", [](std::vector<Byte> &f) { f[4] = 1; }},
      {"reserved 1", [](std::vector<Byte> &f) { f[8] = 1; }},
      {"empty", [](std::vector<Byte> &f) { f.clear(); }},
      {"cut in the parameters", [](std::vector<Byte> &f) { f.resize(40); }},
      {"cut in the texts", [](std::vector<Byte> &f) { f.resize(f.size() - 60); }},
      {"cut at the end", [](std::vector<Byte> &f) { f.pop_back(); }},
      {"huge count", [](std::vector<Byte> &f) { f[9] = 0xFF, f[10] = 0xFF, f[11] = 0x7F; }},
  };
  for (const Case &c : cases) {
    // Each case damages a fresh copy, so one case's damage doesn't carry over into the next.
    std::vector<Byte> bytes = good;
    c.damage(bytes);
    XNTest::WriteBytes(t.folder / "Bad", bytes);
    EXPECT_FALSE(ShaderFile::load(shader, u"Bad")) << c.what;
    // The same Shader serves all cases; a zero sum means that techniques, vertex texts and pixel
    // texts are each empty after a refused load.
    EXPECT_EQ(shader.techs.elms() + shader.vs.elms() + shader.ps.elms(), 0) << c.what;
  }
  EXPECT_FALSE(ShaderFile::load(shader, u"Missing"));
}

TEST_F(ShaderFileTest, RecordsOutsideTheParameterOrTheRegistersAreRefused) {
  // The parameter has 16 CPU and 64 GPU bytes, and the failing cases step just outside: 60 + 8 =
  // 68 passes 64, 12 + 8 = 20 passes 16, and two registers from byte 48 end at 48 + 32 = 80. Three
  // registers from VertexRegisters - 2 end one past the last.
  struct Case {
    const char *what;
    std::vector<ShaderTranslation> records;
    XNTest::ConstantRow binding;
  } cases[] = {
      {"record past gpuSize", {{0, 60, 8}}, {"SfArr", 0, 1, 0}},
      {"record past cpuSize", {{12, 0, 8}}, {"SfArr", 0, 1, 0}},
      {"negative offset", {{0, -16, 4}}, {"SfArr", 0, 1, 0}},
      {"register file end", {{0, 0, 4}}, {"SfArr", VertexRegisters - 2, 3, 0}},
      {"binding past the data", {{0, 0, 4}}, {"SfArr", 0, 2, 48}},
      {"negative register", {{0, 0, 4}}, {"SfArr", -1, 1, 0}},
  };
  for (const Case &c : cases) {
    XNTest::ForgetShaderParams({"SfArr"});
    ShaderTables t;
    t.param("SfArr", 16, 64, 0, c.records);
    // The save has to succeed, so that the refusal tested is the load's.
    ASSERT_TRUE(t.save("File", {"v"}, {"p"}, {{"A", 0, 0, {}, {c.binding}, {}}})) << c.what;
    EXPECT_FALSE(ShaderFile::load(shader, u"File")) << c.what;
    EXPECT_EQ(shader.techs.elms(), 0) << c.what;
  }
}

TEST_F(ShaderFileTest, SaveRefusesArraysTheFileCannotHold) {
  // An array is stored as one element plus strides, so its records must repeat exactly. A stride
  // of 70000 exceeds 65535; three records don't divide among two elements; in the last case the
  // GPU stride is 32, so the fourth record should start at 16 + 32 = 48 and not at 40.
  struct Case {
    const char *what;
    Int elements;
    std::vector<ShaderTranslation> records;
  } cases[] = {
      {"stride beyond 16 bits", 2, {{0, 0, 4}, {4, 70000, 4}}},
      {"records not per element", 2, {{0, 0, 4}, {4, 16, 4}, {8, 32, 4}}},
      {"elements not repeating", 2, {{0, 0, 4}, {4, 16, 4}, {8, 32, 4}, {12, 40, 4}}},
  };
  for (const Case &c : cases) {
    XNTest::ForgetShaderParams({"SfArr"});
    ShaderTables t;
    t.param("SfArr", 16, 64, c.elements, c.records);
    EXPECT_FALSE(t.save("File", {"v"}, {"p"}, {})) << c.what;
    EXPECT_FALSE(std::filesystem::exists(t.folder / "File")) << c.what;
  }
  ShaderTables t;
  EXPECT_FALSE(ShaderFile::save(XNTest::Name(t.folder / "no/such/folder/File"), t.params, t.images, t.vs, t.ps, t.techs));
}

TEST_F(ShaderFileTest, AFailedSaveKeepsThePreviousFile) {
  ShaderTables t;
  FillTables(t);
  ASSERT_TRUE(SaveAll(t));  // fills the texts and techniques of the tables
  // The helper chooses the paths; the lambda writes the same filled tables to whichever it is
  // given.
  XNTest::ExpectSafeSave("ShaderFile::save", [&](const Str &path) { return ShaderFile::save(path, t.params, t.images, t.vs, t.ps, t.techs); });
}

TEST_F(ShaderFileTest, AllZeroValuesAreStoredWithoutData) {
  ShaderTables t;
  t.param("SfZero", 4, 16, 0, {{0, 0, 4}});
  ASSERT_TRUE(t.save("File", {}, {}, {}));
  // Header (9), count (1), name (7), three sizes (12), one record (13), has-data 0, then the four empty lists.
  EXPECT_EQ(XNTest::ReadBytes(t.folder / "File").size(), 9u + 1 + 7 + 12 + 13 + 1 + 4);
  ASSERT_TRUE(ShaderFile::load(shader, u"File"));
  const ShaderParam *zero = ShaderParams.find(Str8("SfZero"));
  // The value has to come back as zero although the file holds no bytes for it.
  EXPECT_EQ(reinterpret_cast<const Flt *>(zero->data)[0], 0);
}

TEST_F(ShaderFileTest, ArraysAreStoredOnceWithTheirStrides) {
  ShaderTables t;
  t.param("SfArr", 16, 64, 4, {{0, 0, 4}, {4, 16, 4}, {8, 32, 4}, {12, 48, 4}});
  ASSERT_TRUE(t.save("File", {}, {}, {}));
  std::vector<Byte> bytes = XNTest::ReadBytes(t.folder / "File");
  // After the header, count, name "SfArr" (6) and three sizes: GPU stride 16, CPU stride 4, one record per element.
  size_t at = 9 + 1 + 6 + 12;
  const Byte form[6] = {16, 0, 4, 0, 1, 0};
  EXPECT_EQ(std::memcmp(bytes.data() + at, form, 6), 0);
  // One element's record stands for all four, which makes 28 + 6 + 12 + 1 + 4 = 51 bytes; the
  // values are zero, so the data flag is followed by no data.
  EXPECT_EQ(bytes.size(), at + 6 + 12 + 1 + 4);
}

TEST(ShaderFileDeathTest, ConflictsStopWithTheirTexts) {
  XNTest::ForgetShaderParams({FileParams[0], FileParams[1], FileParams[2], FileParams[3]});
  ShaderTables first, second;
  FillTables(first);
  FillTables(second, 80);
  ASSERT_TRUE(SaveAll(first));
  ASSERT_TRUE(SaveAll(second, "Other"));
  // EXPECT_EXIT runs its statement in a child process, so neither the loads nor the path changes
  // reach this one. The two files disagree on the GPU size of SfMatrixCam, 64 against 80.
  EXPECT_EXIT(
      {
        Shader a;
        Shader b;
        MainShader.path = XNTest::Name(first.folder.path + "/");
        ShaderFile::load(a, u"File");
        MainShader.path = XNTest::Name(second.folder.path + "/");
        ShaderFile::load(b, u"Other");
      },
      testing::ExitedWithCode(255),
      XNTest::ExactLine("Shader Param \"SfMatrixCam\"\nfrom Shader File \"Other\"\nAlready exists in Shader Constants Map but with different "
                        "parameters.\nThis means that some of your shaders were compiled with different headers.\nPlease recompile your shaders."));

  ShaderTables stage;
  // Stage 260 loads in the round trip above, so 261 is the first one refused.
  ASSERT_TRUE(stage.save("File", {"v"}, {"p"}, {{"A", 0, 0, {{261, "SfCol"}}, {}, {}}}));
  EXPECT_EXIT(
      {
        Shader s;
        ShaderFile::load(s, u"File");
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Texture index: 261, is too big"));

  // A file whose parameter record is renamed: its technique names a parameter no file defines.
  ShaderTables undefined;
  undefined.param("SfNowhere", 4, 16, 0, {{0, 0, 4}});
  ASSERT_TRUE(undefined.save("File", {"v"}, {"p"}, {{"A", 0, 0, {}, {{"SfNowhere", 0, 1, 0}}, {}}}));
  std::vector<Byte> bytes = XNTest::ReadBytes(undefined.folder / "File");
  auto at = std::search(bytes.begin(), bytes.end(), "SfNowhere", "SfNowhere" + 9);
  ASSERT_NE(at, bytes.end());
  // Parameters are stored ahead of techniques, so the first match is the parameter record.
  // Overwriting its last letter makes it "SfNowherX" without moving any byte after it, while the
  // technique still asks for "SfNowhere".
  at[8] = 'X';
  XNTest::WriteBytes(undefined.folder / "File", bytes);
  EXPECT_EXIT(
      {
        Shader s;
        ShaderFile::load(s, u"File");
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Shader Technique refers to non existing constant"));
}
