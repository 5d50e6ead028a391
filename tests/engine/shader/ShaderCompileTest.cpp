/*
 * Exercises the shader build chain from its text steps up to drawn pixels. The first tests check
 * the steps one by one: taking declarations out of the source, expanding the manifest into
 * techniques, preprocessing with includes, and rewriting array indexes. The later ones write a
 * source, a header and a manifest into a temporary folder, run ShaderCompile there, load the
 * resulting "Out" file through ShaderFile::load and check its tables, its shader text or the
 * colours it draws. ShaderParams, MainShader.path and the working directory are shared by the
 * whole process, so the tests and helpers put them back after use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/file/FileTestSupport.h"
#include "gl/GlCalls.h"
#include "gl/GlImageDevice.h"
#include "gl/GlShaderDevice.h"
#include "graphics/Display.h"
#include "math/Vec4.h"
#include "shader/ShaderCompile.h"
#include "shader/ShaderDecl.h"
#include "shader/ShaderInclude.h"
#include "shader/ShaderManifest.h"
#include "shader/ShaderPreprocess.h"
#include "shader/ShaderText.h"
#include "support/ExactText.h"
#include "support/GlShaderTarget.h"
#include "support/ShaderFiles.h"
#include "support/StrText.h"
#include "file/FileInfo.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
// Creates the parent folders first, because an ofstream does not create them and a nested path
// would otherwise write nothing. Binary mode keeps each "\n" one byte, so the text is read back
// exactly as given.
void CcWriteText(const std::string &path, const std::string &text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The working directory set to a folder while it lives.
struct CcScopedCwd {
  // The old path is stored before the change, since the initialiser runs ahead of the body. Where
  // a test also holds a temporary folder, declare this after it: destruction runs in reverse, so
  // the process leaves the folder before that object goes away.
  explicit CcScopedCwd(const std::string &folder) : old(std::filesystem::current_path()) { std::filesystem::current_path(folder); }
  ~CcScopedCwd() { std::filesystem::current_path(old); }
  std::filesystem::path old;
};

// Parses one declaration and reflects its type into copy records plus the total CPU and GPU sizes.
// Unless exactly one parameter was parsed, the records stay empty and both sizes stay 0, so a
// failed parse shows up as a mismatch in the caller instead of an out-of-range read of params[0].
std::vector<ShaderTranslation> CcRecords(const std::string &declaration, Int &cpu, Int &gpu) {
  std::string text = declaration, error;
  ShaderDecls decls;
  EXPECT_TRUE(ShaderTakeDecls(text, &decls, error)) << error;
  std::vector<ShaderTranslation> records;
  cpu = gpu = 0;
  if (decls.params.size() == 1) ShaderReflectParamType(decls.params[0].type, records, cpu, gpu);
  return records;
}

// The order matters, because registers are handed out in declaration order among the parameters a
// stage reads. CcMove takes 3 registers, CcTint 1, CcLight 2 (one per member) and CcPair 3.
constexpr char CompileHeader[] =
    "PARAM float4x3 CcMove;\n"
    "PARAM float4 CcTint = {0, 1, 0.5, 1};\n"
    "PARAM struct {float3 dir; float4 col;} CcLight;\n"
    "PARAM float2 CcPair[3];\n"
    "SAMPLER2D(CcCol)\n";
// Each section is picked by the stage name in the manifest: "vs Moved" turns on VS_Moved, "ps
// Color" turns on PS_Color. CcFar is not in CompileHeader, so a test that uses VS_Far has to add
// its declaration. The blank in "CcPair [" is deliberate input for the index rewriting, which must
// accept it.
constexpr char CompileSource[] =
    "#include \"Params.h\"\n"
    "#ifdef VS_Plain\n"
    "layout(location = ATTR_POSITION) in vec2 pos;\n"
    "void main() { gl_Position = vec4(pos, 0.0, 1.0); }\n"
    "#endif\n"
    "#ifdef VS_Moved\n"
    "layout(location = ATTR_POSITION) in vec2 pos;\n"
    "void main() { gl_Position = vec4(vec4(pos, 0.0, 1.0) * CcMove, 1.0); }\n"
    "#endif\n"
    "#ifdef VS_Far\n"
    "layout(location = ATTR_POSITION) in vec2 pos;\n"
    "void main() { gl_Position = vec4(pos * CcFar[299].xy, 0.0, 1.0); }\n"
    "#endif\n"
    "#ifdef VS_Fetch\n"
    "layout(location = ATTR_POSITION) in vec2 pos;\n"
    "void main() { gl_Position = vec4(pos + texture(CcCol, pos).xy, 0.0, 1.0); }\n"
    "#endif\n"
    "#ifdef PS_Color\n"
    "layout(location = 0) out vec4 outColor;\n"
    "void main() {\n"
    "#if defined(LIGHT) && LIGHT >= 1\n"
    "  outColor = CcLight.col + vec4(CcPair [int(CcLight.col[3]) + 1], 0.0, 0.0);\n"
    "#else\n"
    "  outColor = CcTint;\n"
    "#endif\n"
    "}\n"
    "#endif\n"
    "#ifdef PS_Whole\n"
    "layout(location = 0) out vec4 outColor;\n"
    "void main() { vec2 all[3] = CcPair; outColor = vec4(all[0], all[1]); }\n"
    "#endif\n";
// Flat(L:LIGHT) expands to Flat without LIGHT and FlatL with LIGHT=1, so these lines give four
// techniques: Flat, FlatL, Moved and the placeholder Later.
constexpr char CompileManifest[] =
    "# two real techniques, a family of two and a placeholder\n"
    "source Test.glsl\n"
    "tech Flat(L:LIGHT) vs Plain ps Color\n"
    "tech Moved vs Moved ps Color\n"
    "placeholder Later\n";
// A new parameter name used by a compile test belongs in this list too, otherwise its entry is not
// cleared between folders.
constexpr CChar8 *CompileParams[] = {"CcMove", "CcTint", "CcLight", "CcPair", "CcInt", "CcBig", "CcFar"};

// A folder holding the test source, its header and a manifest; compiles run in it.
struct CompileFolder {
  // The folder member already exists when this body runs, although it is declared last. The
  // parameters are forgotten here and again in the destructor because the same name may come back
  // with another type: CcLight is a structure in CompileHeader but a float4 array in the register
  // limit test.
  explicit CompileFolder(const std::string &manifest = CompileManifest, const std::string &header = CompileHeader) {
    CcWriteText(folder / "Params.h", header);
    CcWriteText(folder / "Test.glsl", CompileSource);
    CcWriteText(folder / "Test.tech", manifest);
    for (CChar8 *n : CompileParams) XNTest::ForgetShaderParams({n});
  }
  ~CompileFolder() {
    for (CChar8 *n : CompileParams) XNTest::ForgetShaderParams({n});
  }
  // Runs inside the folder because the manifest names its source as plain "Test.glsl" and the
  // source includes plain "Params.h". The previous working directory is back by the time the
  // caller sees the result. Both output pointers may be null.
  Bool compile(Str *messages = nullptr, Memc<Str8> *placeholders = nullptr) {
    CcScopedCwd cwd(folder.path);
    return ShaderCompile(XNTest::Name(folder / "Test.tech"), XNTest::Name(folder / "Out"), SM_GL, {}, messages, placeholders);
  }
  XNTest::TempFolder folder;
};
}  // namespace

TEST(ShaderDeclTest, RecordsFollowTheRegisterLayout) {
  struct Case {
    const char *declaration;
    std::vector<ShaderTranslation> records;  // the first ones (all when fewer)
    // Total sizes in bytes: cpu for the tightly packed layout, gpu for the layout in 16-byte
    // registers.
    Int cpu, gpu;
  };
  // On the CPU side values are packed; on the GPU side each array element, structure member and
  // matrix column starts a new 16-byte register. So float3 Arr[4] steps by 12 bytes against 16,
  // giving 48 and 64. A matrix is turned over: in M43 the CPU float at 4 (row 0, column 1) goes to
  // GPU byte 16, the start of the second register, which is why matrices need one record per
  // float. One S2 element is 32 bytes on the CPU and four registers on the GPU, so the second
  // starts at {32, 64}.
  const Case cases[] = {
      {"PARAM float3 Arr[4];", {{0, 0, 12}, {12, 16, 12}, {24, 32, 12}, {36, 48, 12}}, 48, 64},
      {"PARAM float4x3 M43;", {{0, 0, 4}, {12, 4, 4}, {24, 8, 4}, {36, 12, 4}, {4, 16, 4}}, 48, 48},
      {"PARAM struct {float3 a; float b;} S;", {{0, 0, 12}, {12, 16, 4}}, 16, 32},
      {"PARAM float V;", {{0, 0, 4}}, 4, 16},
      {"PARAM struct {float2 p[2]; float2x2 m;} S2[2];", {{0, 0, 8}, {8, 16, 8}, {16, 32, 4}, {24, 36, 4}, {20, 48, 4}, {28, 52, 4}, {32, 64, 8}},
       64, 128},
  };
  for (const Case &c : cases) {
    Int cpu, gpu;
    std::vector<ShaderTranslation> got = CcRecords(c.declaration, cpu, gpu);
    EXPECT_EQ(cpu, c.cpu) << c.declaration;
    EXPECT_EQ(gpu, c.gpu) << c.declaration;
    // Cases such as M43 list only their first records, so more may come back than are compared.
    // Too few must stop the test here, as the loop below would index past the end of got.
    ASSERT_GE(got.size(), c.records.size()) << c.declaration;
    for (size_t i = 0; i < c.records.size(); i++)
      EXPECT_TRUE(got[i].cpuOffset == c.records[i].cpuOffset && got[i].gpuOffset == c.records[i].gpuOffset && got[i].size == c.records[i].size)
          << c.declaration << " record " << i << ": " << got[i].cpuOffset << " " << got[i].gpuOffset << " " << got[i].size;
  }
  // float4x4: 16 records; row 1, column 2 is {24, 36, 4}.
  Int cpu, gpu;
  // The CPU offset is (1 * 4 + 2) * 4 = 24, and the GPU offset is register 2 at byte 32 plus row 1
  // at 4 bytes, which is 36. The search does not depend on the order of the records.
  std::vector<ShaderTranslation> m = CcRecords("PARAM float4x4 M;", cpu, gpu);
  ASSERT_EQ(m.size(), 16u);
  EXPECT_EQ(gpu, 64);
  Bool found = false;
  for (const ShaderTranslation &t : m) found |= t.cpuOffset == 24 && t.gpuOffset == 36 && t.size == 4;
  EXPECT_TRUE(found);
}

TEST(ShaderDeclTest, DeclarationsAreTakenOutAndDefaultsStored) {
  std::string text = "a PARAM float2 VtxNrm = {2, -1};\nSAMPLERCUBE(Rfl) b\nPARAM struct {\n float3 d;\n} L;\nPARAMS x;", error;
  ShaderDecls decls;
  ASSERT_TRUE(ShaderTakeDecls(text, &decls, error)) << error;
  // The source holds five line breaks, two of them inside the structure declaration. All must
  // survive the removal, so that a line number still points at the same source line afterwards.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  // The keyword must match as a whole word: "PARAM " is gone, while "PARAMS x;" stays as ordinary
  // text.
  EXPECT_EQ(text.find("PARAM "), std::string::npos);
  EXPECT_NE(text.find("PARAMS x;"), std::string::npos);
  ASSERT_EQ(decls.params.size(), 2u);
  ASSERT_EQ(decls.samplers.size(), 1u);
  EXPECT_STREQ(decls.samplers[0].glslType, "samplerCube");
  ShaderParam p;
  ShaderDefineParam(p, decls.params[0]);
  EXPECT_EQ(reinterpret_cast<Flt *>(p.data)[0], 2.0f);
  EXPECT_EQ(reinterpret_cast<Flt *>(p.data)[1], -1.0f);
  // The accessor is the expression that rebuilds the value from registers. With base register 7
  // the single float3 member is read as R[7].xyz.
  EXPECT_EQ(ShaderAccessor(decls.params[1], "R", 7), "XnStruct_L(R[7].xyz)");

  // One malformed form each: an unknown vector size, an array of zero elements, an unfinished
  // default, an unclosed sampler, a structure without members and an unsupported matrix shape. The
  // declarations pointer may be null when only the outcome matters.
  for (const char *bad : {"PARAM float5 X;", "PARAM float3 X[0];", "PARAM float X = {1,;", "SAMPLER2D(", "PARAM struct {} S;", "PARAM float1x4 M;"}) {
    std::string t = bad;
    EXPECT_FALSE(ShaderTakeDecls(t, nullptr, error)) << bad;
    EXPECT_EQ(error.rfind("line 1: malformed", 0), 0u) << error;
  }
}

TEST(ShaderManifestTest, FamiliesExpandWithTheirDefines) {
  std::vector<ShaderNameVariant> names;
  // Each group multiplies the names: 2 for the optional P, 3 for the choice of nothing, A or AA,
  // and 2 for the range 1-2, so 12. Entry 0 takes the first choice of every group and entry 11 the
  // last. An optional group defines its macro as 1 or not at all, a choice defines it as its
  // position from 0, and a range as the number itself.
  ASSERT_TRUE(ShaderExpandName("Part(P:PAL)(|A|AA:AN)<1-2:N>", names));
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[0].name, "Part1");
  EXPECT_EQ(names[0].defines.size(), 2u);  // AN=0, N=1; PAL undefined
  EXPECT_EQ(names[11].name, "PartPAA2");
  EXPECT_EQ(names[11].defines[0].name + "=" + names[11].defines[0].value, "PAL=1");
  EXPECT_EQ(names[11].defines[1].value, "2");
  for (const char *bad : {"A(B", "<2-1>", "A(:)", "A B", "(X)"}) EXPECT_FALSE(ShaderExpandName(bad, names) && names.size() && bad[0] != '(') << bad;

  ShaderManifest m;
  std::string error;
  // The blank at the end of the source line is dropped while the one inside the name stays. The
  // techniques are T, TF, X and Y. TF's vertex stage has both its own A=2 and the family's FOG; in
  // the pixel stage the stage's own define B comes first.
  ASSERT_TRUE(ShaderManifestRead("source My Source.glsl \ntech T(F:FOG) vs V A=2 ps P B\nplaceholder X Y\n", m, error)) << error;
  EXPECT_EQ(m.source, "My Source.glsl");
  ASSERT_EQ(m.techs.size(), 4u);
  EXPECT_EQ(m.techs[1].name, "TF");
  EXPECT_EQ(m.techs[1].vs.defines.size(), 2u);
  EXPECT_EQ(m.techs[1].ps.defines[0].name, "B");
  EXPECT_TRUE(m.techs[3].placeholder);
  // A technique must name both stages; this one lacks "ps".
  EXPECT_FALSE(ShaderManifestRead("tech T vs V\n", m, error));
  EXPECT_EQ(error, "line 1: can't read \"tech T vs V\"");
}

// The lines of text that are neither blank nor directives, joined by commas.
static std::string CcCodeLines(const std::string &text) {
  std::string out, line;
  std::stringstream lines(text);
  while (std::getline(lines, line))
    if (!line.empty() && line[0] != '#') out += (out.empty() ? "" : ",") + line;
  return out;
}

TEST(ShaderPreprocessTest, ConditionalsAndMacros) {
  struct Case {
    const char *source, *expected;
  };
  // A is defined as 2 for every case. C is replaced as text, so it reads (2 + 1) * 2 == 6. In the
  // "#if 0" case the garbage condition is never evaluated, but it still counts as a nested block:
  // its #endif closes only itself, and z stays skipped. Shifts bind tighter than comparisons, as
  // in 16 >> 2 == 4, and an unknown name counts as 0.
  const Case cases[] = {
      {"#ifdef A\na\n#else\nb\n#endif\n", "a"},
      {"#if A == 2 && !defined(B)\nx\n#elif 1\ny\n#endif\n", "x"},
      {"#if A != 2\nx\n#elif defined A\ny\n#else\nz\n#endif\n", "y"},
      {"#define C (A + 1) * 2\n#if C == 6\nc\n#endif\n", "c"},
      {"#if 0\n#if garbage (\n#endif\nz\n#else\nw\n#endif\n", "w"},
      {"#undef A\n#ifndef A\nu\n#endif\n", "u"},
      {"#if 0x10 >> 2 == 4 && 7 % 4 == 3 && -1 < 0 && ~0 == -1 && UNKNOWN == 0\nq\n#endif\n", "q"},
      {"#define F(x) x\n#if defined(F) && F\nf\n#endif\ng\n", "g"},  // a function-like macro alone is 0
  };
  ShaderInclude includes;
  for (const Case &c : cases) {
    std::string out, error;
    ASSERT_TRUE(ShaderPreprocess(c.source, u"s", includes, {{"A", "2"}}, out, error)) << c.source << error;
    EXPECT_EQ(CcCodeLines(out), c.expected) << c.source;
  }
  std::string out, error;
  // A missing #endif is only noticed at the end of the text, so its message names the source
  // without a line, unlike the two errors that follow.
  EXPECT_FALSE(ShaderPreprocess("#if 1\n", u"s", includes, {}, out, error));
  EXPECT_EQ(error, "s: #if without #endif");
  EXPECT_FALSE(ShaderPreprocess("a\n#endif\n", u"s", includes, {}, out, error));
  EXPECT_EQ(error, "s(2): #endif without #if");
  EXPECT_FALSE(ShaderPreprocess("#error stop here\n", u"s", includes, {}, out, error));
  EXPECT_EQ(error, "s(1): #error stop here");
  // A comment leaves one blank but keeps its line breaks, and a spliced line is followed by an
  // empty one. Five lines go in and five come out, which keeps later line numbers right.
  ASSERT_TRUE(ShaderPreprocess("a // PARAM\nb /* x\ny */ c\\\nd\ne\n", u"s", includes, {}, out, error));
  EXPECT_EQ(out, "a \nb  \n cd\n\ne\n");
}

TEST(ShaderIncludeTest, NestedIncludesFollowTheirFileAndTopLevelOnesTheOpenedFolders) {
  XNTest::TempFolder f;
  CcWriteText(f / "S/Inc/A.h", "#include \"B.h\"\nA\n");
  CcWriteText(f / "S/Inc/B.h", "B\n");
  CcWriteText(f / "S/B.h", "wrong B\n");
  CcWriteText(f / "S/X.h", "X from S\n");
  CcWriteText(f / "S/Inc/X.h", "X from Inc\n");
  CcWriteText(f / "S/Other/Y.h", "#include \"../X.h\"\n");
  CcWriteText(f / "X.h", "X from the working directory\n");
  CcWriteText(f / "Z.h", "Z\n");
  CcScopedCwd cwd(f.path);
  std::string out, error;
  {
    ShaderInclude includes;
    // B.h exists both beside A.h and in S. The nested include must take the one beside the file
    // that asks for it, so "wrong B" must not appear.
    ASSERT_TRUE(ShaderPreprocess("#include \"S/Inc/A.h\"\n", u"top", includes, {}, out, error)) << error;
    EXPECT_NE(out.find("B\nA"), std::string::npos) << out;
    EXPECT_EQ(out.find("wrong"), std::string::npos);
    // Two files were opened from S/Inc, but a folder is listed once.
    ASSERT_EQ(includes.folders().elms(), 1);
    // The top level next looks in the folders opened so far, the latest first.
    ASSERT_TRUE(ShaderPreprocess("#include \"S/Other/Y.h\"\n#include \"X.h\"\n", u"top", includes, {}, out, error)) << error;
    // Both includes of X.h end in S/X.h: Y.h reaches it through "../", and that makes S/ the
    // latest opened folder, so the top level finds it there before S/Inc/X.h and before the copy
    // in the working directory.
    EXPECT_EQ(std::count(out.begin(), out.end(), 'X'), 2) << out;
    EXPECT_NE(out.find("X from S\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("X from Inc"), std::string::npos) << out;
    EXPECT_EQ(includes.folders().elms(), 3);  // S/Inc/, S/Other/, S/
    // None of the three opened folders holds Z.h, so the search falls back to the working
    // directory, which then joins the list as the fourth.
    ASSERT_TRUE(ShaderPreprocess("#include \"Z.h\"\n", u"top", includes, {}, out, error));
    EXPECT_NE(out.find("Z"), std::string::npos);
    EXPECT_EQ(includes.folders().elms(), 4);
  }
  {
    ShaderInclude includes;  // nothing opened yet: the working directory
    ASSERT_TRUE(ShaderPreprocess("#include \"X.h\"\n", u"top", includes, {}, out, error));
    EXPECT_NE(out.find("working directory"), std::string::npos);
    EXPECT_FALSE(ShaderPreprocess("\n#include \"Missing.h\"\n", u"top", includes, {}, out, error));
    EXPECT_EQ(error, "top(2): can't open include \"Missing.h\"");
  }
  // A folder longer than 1024 characters stays whole for the includes inside it.
  std::string deep = "S";
  while (deep.size() < 1100) deep += "/LongFolderName";
  // The loop adds 15 characters at a time to "S" and stops at 1 + 74 * 15 = 1111. If the folder
  // were cut at 1024, B.h would not be found beside A.h.
  CcWriteText(f / (deep + "/A.h"), "#include \"B.h\"\n");
  CcWriteText(f / (deep + "/B.h"), "deep B\n");
  ShaderInclude includes;
  ASSERT_TRUE(ShaderPreprocess("#include \"" + deep + "/A.h\"\n", u"top", includes, {}, out, error)) << error;
  EXPECT_NE(out.find("deep B"), std::string::npos);
}

TEST(ShaderCompileTest, TablesOfTheFile) {
  // Has to exist before compile() runs, since it counts the programs that the compile builds.
  XNTest::RecordingShaderDevice device;
  CompileFolder c;
  Str messages;
  Memc<Str8> placeholders;
  ASSERT_TRUE(c.compile(&messages, &placeholders)) << UTF8(messages).operator CChar8 *();
  ASSERT_EQ(placeholders.elms(), 1);
  EXPECT_EQ(XNTest::Chars(placeholders[0]), "Later");
  EXPECT_EQ(device.programs, 4u);  // four distinct pairs, each built and released
  // Loading looks up "Out" under this global prefix. It is emptied right after the load, so that
  // later loads do not search this test's folder.
  MainShader.path = XNTest::Name(c.folder.path + "/");
  Shader shader;
  ASSERT_TRUE(ShaderFile::load(shader, u"Out"));
  MainShader.path = Str();
  ASSERT_EQ(shader.techs.elms(), 4);
  // Techniques are stored sorted by name, not in manifest order: Later is last in the manifest but
  // third here.
  const char *order[] = {"Flat", "FlatL", "Later", "Moved"};
  for (Int i = 0; i < 4; i++) EXPECT_EQ(XNTest::Chars(shader.techs[i].name), order[i]);
  const ShaderTech &flat = shader.techs[0], &light = shader.techs[1], &moved = shader.techs[3];
  // The same pixel text is stored once; Flat and FlatL share the vertex text.
  EXPECT_EQ(flat.psIndex, moved.psIndex);
  EXPECT_EQ(flat.vsIndex, light.vsIndex);
  EXPECT_NE(flat.psIndex, light.psIndex);
  // Four techniques need three pixel texts: one shared by Flat and Moved, one for FlatL and one
  // for the placeholder.
  EXPECT_EQ(shader.ps.elms(), 3);
  // Registers in declaration order among what each stage reads.
  ASSERT_EQ(moved.vsParams.elms(), 1);
  EXPECT_EQ(XNTest::Chars(moved.vsParams[0].param->name), "CcMove");
  EXPECT_EQ(moved.vsParams[0].count, 3);
  // FlatL reads no CcTint, so that parameter takes no register. CcLight fills registers 0 and 1,
  // one per member, and CcPair[3] follows at 2 to 4.
  ASSERT_EQ(light.psParams.elms(), 2);
  EXPECT_EQ(XNTest::Chars(light.psParams[0].param->name), "CcLight");
  EXPECT_EQ(light.psParams[0].reg, 0);
  EXPECT_EQ(light.psParams[0].count, 2);
  EXPECT_EQ(light.psParams[1].reg, 2);
  EXPECT_EQ(light.psParams[1].count, 3);
  ASSERT_EQ(flat.psParams.elms(), 1);
  EXPECT_EQ(XNTest::Chars(flat.psParams[0].param->name), "CcTint");
  // Every declared parameter is in the file, with its default.
  ShaderParam *tint = ShaderParams.find(Str8("CcTint"));
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(reinterpret_cast<Flt *>(tint->data)[2], 0.5f);
  EXPECT_NE(ShaderParams.find(Str8("CcPair")), nullptr);
  // Built from pointer and length, so the stored code needs no terminating zero.
  std::string ps(reinterpret_cast<const char *>(shader.ps[light.psIndex].code.data()), size_t(shader.ps[light.psIndex].code.elms()));
  EXPECT_NE(ps.find("#define CcLight XnStruct_CcLight(XnPR[0].xyz, XnPR[1])"), std::string::npos) << ps;
  // The indexed array reads its one element from its registers; no array is built.
  EXPECT_NE(ps.find("vec2 XnElement_CcPair(int XnIndex) { int XnReg = 2 + 1 * clamp(XnIndex, 0, 2); return XnPR[XnReg].xy; }"), std::string::npos)
      << ps;
  // The index expression is wrapped in int(), and the clamp inside the function keeps it within 0
  // to 2. An index of 2 reads register 2 + 1 * 2 = 4, the last one of CcPair.
  EXPECT_NE(ps.find("vec4(XnElement_CcPair(int(int(CcLight.col[3]) + 1)), 0.0, 0.0)"), std::string::npos) << ps;
  EXPECT_EQ(ps.find("vec2[3]("), std::string::npos) << ps;
  EXPECT_EQ(ps.find("CcTint"), std::string::npos);  // its section was not taken
  EXPECT_EQ(ps.find("LIGHT"), std::string::npos);   // a define read only by #if is not written
}

TEST(ShaderDeclTest, ElementFunctionsReadOneElement) {
  std::string text = "PARAM float4x3 M[48];\nPARAM struct {float2 p[2]; float w;} S[3];", error;
  ShaderDecls decls;
  ASSERT_TRUE(ShaderTakeDecls(text, &decls, error)) << error;
  ASSERT_EQ(decls.params.size(), 2u);
  // The step is the number of registers in one element, here 3. Index 47 gives 5 + 3 * 47 = 146,
  // so the last element covers registers 146 to 148. In GLSL a mat3x4 has three columns of four
  // rows, so each register fills one column and a vec4 times the matrix gives a vec3.
  EXPECT_EQ(ShaderElementAccessor(decls.params[0], "R", 5),
            "mat3x4 XnElement_M(int XnIndex) { int XnReg = 5 + 3 * clamp(XnIndex, 0, 47); return mat3x4(R[XnReg], R[XnReg + 1], R[XnReg + 2]); }\n");
  // An element of S takes two registers for p and one for w, so its step is also 3, although the
  // CPU side packs it into 20 bytes.
  EXPECT_EQ(ShaderElementAccessor(decls.params[1], "R", 0),
            "XnStruct_S XnElement_S(int XnIndex) { int XnReg = 0 + 3 * clamp(XnIndex, 0, 2); "
            "return XnStruct_S(vec2[2](R[XnReg].xy, R[XnReg + 1].xy), R[XnReg + 2].x); }\n");
}

TEST(ShaderTextTest, IndexesBecomeCalls) {
  struct Case {
    const char *text, *result;
    Bool found;
  };
  // Brackets are matched by depth, so d[g(2)] does not end the index early, and an index inside an
  // index is rewritten too. Only the first bracket after the name belongs to the call; a second
  // one stays as an index on the result. Longer names containing A, A without a bracket and an
  // unclosed bracket are left alone; the last case still reports true because its first index was
  // rewritten.
  const Case cases[] = {
      {"v * A[int(b.x)] + A [f(c[1], d[g(2)])].y", "v * F(int(int(b.x))) + F(int(f(c[1], d[g(2)]))).y", true},
      {"A[A[0].x][1]", "F(int(F(int(0)).x))[1]", true},
      {"vec2 all[3] = A; BA[1]; A_[1]; A.x[1]", "vec2 all[3] = A; BA[1]; A_[1]; A.x[1]", false},
      {"A[1] + A[2", "F(int(1)) + A[2", true},
  };
  for (const Case &c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ShaderIndexToCall(text, "A", "F"), c.found) << c.text;
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(ShaderCompileTest, SamplersAndRegisterLimits) {
  XNTest::RecordingShaderDevice device;
  {
    CompileFolder c("source Test.glsl\ntech F vs Fetch ps Color\n");
    ASSERT_TRUE(c.compile());
    MainShader.path = XNTest::Name(c.folder.path + "/");
    Shader shader;
    ASSERT_TRUE(ShaderFile::load(shader, u"Out"));
    MainShader.path = Str();
    ASSERT_EQ(shader.techs[0].images.elms(), 1);
    // Vertex samplers are numbered from 257, and CcCol is the first one the vertex stage reads.
    EXPECT_EQ(shader.techs[0].images[0].stage, 257);
    EXPECT_EQ(XNTest::Chars(shader.techs[0].images[0].image->name), "CcCol");
  }
  // Neither stage reads CcBig, so this limit applies to the declaration itself.
  CompileFolder big("source Test.glsl\ntech F vs Plain ps Color\n", std::string(CompileHeader) + "PARAM float4 CcBig[1100];\n");
  Str messages;
  EXPECT_FALSE(big.compile(&messages));
  EXPECT_EQ(XNTest::Narrow(messages), "Shader Param \"CcBig\" needs 1100 registers, more than a shader has\n");
  // The arrays take 100 and 200 registers; each fits the limit of 224, but their sum of 300 does
  // not. The bare LIGHT define selects the branch that reads both.
  CompileFolder many("source Test.glsl\ntech F vs Plain ps Color LIGHT\n", "PARAM float4 CcLight[100];\nPARAM float2 CcPair[200];\n");
  EXPECT_FALSE(many.compile(&messages));
  // The messages string still held the previous error; an exact match shows that a compile
  // replaces the old text instead of adding to it.
  EXPECT_EQ(XNTest::Narrow(messages), "Technique \"F\": the pixel shader needs 300 registers, more than 224\n");
  EXPECT_FALSE(FileExists(XNTest::Name(many.folder / "Out")));
}

TEST(ShaderCompileDeathTest, ReflectionErrorsStop) {
  struct Case {
    const char *manifest, *header, *text;
  };
  const Case cases[] = {
      {"source Test.glsl\ntech A vs Plain ps Color\ntech A vs Moved ps Color\n", CompileHeader, "Technique pass count!=1"},
      {"source Test.glsl\ntech A vs Plain ps Color\n", "PARAM float4 CcTint;\nPARAM float3 CcTint;\n", "Shader parameter \"CcTint\" listed more than once"},
      {"source Test.glsl\ntech A vs Plain ps Color\n", "PARAM int4 CcTint;\n", "Shader Param \"CcTint\"is of unsupported type.\nPlease change to float based."},
  };
  for (const Case &c : cases) {
    CompileFolder f(c.manifest, c.header);
    XNTest::RecordingShaderDevice device;
    // The errors end the process with exit code 255, so EXPECT_EXIT runs the compile in a child
    // process. The test's own process is untouched and goes on to the next case.
    EXPECT_EXIT(f.compile(), testing::ExitedWithCode(255), XNTest::ExactLine(c.text)) << c.text;
  }
  // Five vertex samplers: the fifth would be stage 261.
  CompileFolder f("source Test.glsl\ntech A vs V ps P\n", std::string("SAMPLER2D(S0)\nSAMPLER2D(S1)\nSAMPLER2D(S2)\nSAMPLER2D(S3)\n") + CompileHeader);
  // Replaces the source that the constructor wrote. S0 to S3 take stages 257 to 260, and CcCol
  // from CompileHeader comes fifth, at 257 + 4 = 261.
  CcWriteText(f.folder / "Test.glsl",
            "#include \"Params.h\"\n#ifdef VS\nlayout(location = ATTR_POSITION) in vec2 pos;\n"
            "void main() { gl_Position = texture(S0, pos) + texture(S1, pos) + texture(S2, pos) + texture(S3, pos) + texture(CcCol, pos); }\n"
            "#endif\n#ifdef PS\nlayout(location = 0) out vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n");
  XNTest::RecordingShaderDevice device;
  EXPECT_EXIT(f.compile(), testing::ExitedWithCode(255), XNTest::ExactLine("Texture index: 261, is too big"));
}

TEST(ShaderCompileDeathTest, ModelsAndFatalTexts) {
  XNTest::RecordingShaderDevice device;
  CompileFolder c;
  Str src = XNTest::Name(c.folder / "Test.tech"), dest = XNTest::Name(c.folder / "Out");
  Str messages = "old";
  // Every model other than SM_GL is refused with a plain false. The messages are emptied all the
  // same, so the earlier "old" does not remain.
  for (Int model : {Int(SM_UNKNOWN), Int(SM_2), Int(SM_3), Int(SM_4), Int(SM_5)}) EXPECT_FALSE(ShaderCompile(src, dest, model, {}, &messages)) << model;
  EXPECT_EQ(messages.length(), 0);
  EXPECT_EXIT(ShaderCompileFile(src, dest, SM_4), testing::ExitedWithCode(255), XNTest::ExactLine("Can't compile DX10+ Shaders when not using DX10+ engine version"));
  EXPECT_EXIT(ShaderCompileFile(src, dest, SM_3), testing::ExitedWithCode(255),
              XNTest::ExactLine("Can't compile DirectX 9 Shaders when not using DirectX 9 engine version"));
  CcWriteText(c.folder / "Bad.tech", "source Test.glsl\ntech A vs Plain ps Nowhere\nbogus\n");
  Str bad = XNTest::Name(c.folder / "Bad.tech");
  std::string text = "Error compiling shader\n\"" + std::string(UTF8(bad)) + "\"\nto file\n\"" + std::string(UTF8(dest)) +
                     "\".\n\nCompilation Messages:\n" + std::string(UTF8(bad)) + ": line 3: can't read \"bogus\"\n";
  EXPECT_EXIT(ShaderCompileFile(bad, dest, SM_GL), testing::ExitedWithCode(255), XNTest::ExactLine(text));
}

// Shader files built by the compiler on llvmpipe, loaded and drawn into an 8 x 8 target.
class ShaderCompileGlTest : public XNTest::GlShaderTargetTest {
 protected:
  // With 8 pixels across a clip range of 2, one pixel is 0.25 units wide and high. The quads and
  // offsets in the tests are chosen in these steps.
  static constexpr Int W = 8, H = 8;
  ShaderCompileGlTest() : GlShaderTargetTest(W, H) {}
  // Draws a quad of clip-space corners (l, t) to (r, b) with tech.
  void quad(ShaderTech &tech, Flt l, Flt t, Flt r, Flt b) {
    // Each vertex is x, y, u, v, and six of them form two triangles that share the diagonal.
    // Parameters have to be set before this call, as it draws at once.
    const float v[6][4] = {{l, t, 0, 0}, {r, t, 1, 0}, {l, b, 0, 1}, {l, b, 0, 1}, {r, t, 1, 0}, {r, b, 1, 1}};
    GlBuffer buffer;
    ASSERT_TRUE(buffer.create(GPU_BUFFER_VERTEX, sizeof(v), v));
    tech.begin();
    drawTriangles(buffer, 6);
  }

};

TEST_F(ShaderCompileGlTest, BuiltTechniquesDrawTheirColours) {
  CompileFolder c;
  Str messages;
  ASSERT_TRUE(c.compile(&messages)) << XNTest::Narrow(messages);
  MainShader.path = XNTest::Name(c.folder.path + "/");
  ASSERT_TRUE(ShaderFile::load(shader_, u"Out"));
  MainShader.path = Str();
  ShaderTech *flat = shader_.findTech(Str8("Flat")), *light = shader_.findTech(Str8("FlatL")), *moved = shader_.findTech(Str8("Moved"));
  ASSERT_TRUE(flat && light && moved);

  // Replaces the default tint. A channel of 0.2 comes back as 0.2 * 255 = 51.
  ShaderParams.find(Str8("CcTint"))->set(Vec4(1, 0.2f, 0, 1));
  quad(*flat, -1, 1, 1, -1);
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({255, 51, 0, 255}));
  EXPECT_EQ(pixel(W - 1, H - 1), std::vector<Byte>({255, 51, 0, 255}));

  // A structure member and an array element, each from its registers.
  const Flt light_value[7] = {9, 9, 9, 0, 0, 1, 1};
  // Both arrays use the packed CPU layout: three floats of dir, then col = (0, 0, 1, 1). The
  // shader's index is int(1) + 1 = 2, so it adds pairs' last element (0.2, 0.4) to col and gets
  // (0.2, 0.4, 1, 1), or 51, 102, 255, 255. The nines mark values that must not be read; they
  // would saturate a channel.
  ShaderParams.find(Str8("CcLight"))->setStruct(light_value);
  const Flt pairs[6] = {9, 9, 9, 9, 0.2f, 0.4f};
  ShaderParams.find(Str8("CcPair"))->setStruct(pairs);
  quad(*light, -1, 1, 1, -1);
  EXPECT_EQ(pixel(3, 4), std::vector<Byte>({51, 102, 255, 255}));

  // The top-left pixel's quad moved by the float4x3's last row: two pixels right, one down.
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  // Four rows of three floats: an identity, then the offset. 0.5 is two pixels to the right and
  // -0.25 one pixel down, so pixel (0, 0) lands on (2, 1).
  const Flt move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, -0.25f, 0};
  ShaderParams.find(Str8("CcMove"))->setStruct(move);
  quad(*moved, -1, 1, -0.75f, 0.75f);
  EXPECT_EQ(pixel(2, 1), std::vector<Byte>({255, 51, 0, 255}));
  EXPECT_EQ(pixel(0, 0), std::vector<Byte>({0, 0, 0, 0}));
  // Counting the pixels with alpha shows that the quad kept its size of exactly one pixel.
  Int lit = 0;
  for (Int y = 0; y < H; y++)
    for (Int x = 0; x < W; x++) lit += pixel(x, y)[3] != 0;
  EXPECT_EQ(lit, 1);
}

// An array read whole (not indexed) is still built from its registers.
TEST_F(ShaderCompileGlTest, ArraysReadWholeAreBuilt) {
  CompileFolder c("source Test.glsl\ntech Whole vs Plain ps Whole\n");
  Str messages;
  ASSERT_TRUE(c.compile(&messages)) << XNTest::Narrow(messages);
  MainShader.path = XNTest::Name(c.folder.path + "/");
  ASSERT_TRUE(ShaderFile::load(shader_, u"Out"));
  MainShader.path = Str();
  ShaderTech *whole = shader_.findTech(Str8("Whole"));
  ASSERT_TRUE(whole);
  std::string ps(reinterpret_cast<const char *>(shader_.ps[whole->psIndex].code.data()), size_t(shader_.ps[whole->psIndex].code.elms()));
  EXPECT_NE(ps.find("#define CcPair vec2[3](XnPR[0].xy, XnPR[1].xy, XnPR[2].xy)"), std::string::npos) << ps;
  EXPECT_EQ(ps.find("XnElement_"), std::string::npos) << ps;
  // The shader outputs the first two elements, (0.2, 0.4) and (0.6, 1), which read back as 51,
  // 102, 153, 255. The third element is copied but does not reach the output.
  const Flt pairs[6] = {0.2f, 0.4f, 0.6f, 1, 9, 9};
  ShaderParams.find(Str8("CcPair"))->setStruct(pairs);
  quad(*whole, -1, 1, 1, -1);
  EXPECT_EQ(pixel(3, 4), std::vector<Byte>({51, 102, 153, 255}));
}

// A vertex stage reading more registers than Direct3D 9's 256 declares a block of them all and
// reads its last register, also when a program of the smallest block sent the registers last
// with nothing changed for the larger stage.
TEST_F(ShaderCompileGlTest, VertexStagesPastTheSmallestBlockReadAllTheirRegisters) {
  CompileFolder c("source Test.glsl\ntech Far vs Far ps Color\ntech Moved vs Moved ps Color\n",
                  std::string(CompileHeader) + "PARAM float4 CcFar[300];\n");
  Str messages;
  ASSERT_TRUE(c.compile(&messages)) << XNTest::Narrow(messages);
  MainShader.path = XNTest::Name(c.folder.path + "/");
  ASSERT_TRUE(ShaderFile::load(shader_, u"Out"));
  MainShader.path = Str();
  ShaderTech *wide = shader_.findTech(Str8("Far")), *moved = shader_.findTech(Str8("Moved"));
  ASSERT_TRUE(wide && moved);
  // Moved reads only three registers, yet its block still has 256; the block grows only when a
  // stage needs more, as Far does with 300.
  const struct {
    ShaderTech *tech;
    CChar8 *block;
  } blocks[] = {{wide, "uniform VS_Regs { vec4 XnVR[300]; }"}, {moved, "uniform VS_Regs { vec4 XnVR[256]; }"}};
  for (const auto &b : blocks) {
    std::string vs(reinterpret_cast<const char *>(shader_.vs[b.tech->vsIndex].code.data()), size_t(shader_.vs[b.tech->vsIndex].code.elms()));
    EXPECT_NE(vs.find(b.block), std::string::npos) << vs;
  }

  // Both stages read from register 0: "CcFar" holds zeros there, and its last register shrinks
  // the quad to the middle.
  std::vector<Flt> registers(300 * 4, 0);
  // The shader multiplies the corners by x and y of element 299. At 0.5 the full quad shrinks to
  // pixels 2 to 5 each way, so (3, 4) is lit and (0, 0) stays clear. If the last register did not
  // arrive, the centre pixel would not show the tint.
  registers[299 * 4] = registers[299 * 4 + 1] = 0.5f;
  ShaderParams.find(Str8("CcFar"))->setStruct(registers.data());
  ShaderParams.find(Str8("CcTint"))->set(Vec4(1, 0.2f, 0, 1));
  // The second pass is the one that matters: there the wide technique draws after the small block
  // was sent with zeros, the same values CcFar has in its first registers.
  for (Int pass = 0; pass < 2; pass++) {
    Gl->Clear(GL_COLOR_BUFFER_BIT);
    quad(*wide, -1, 1, 1, -1);
    EXPECT_EQ(pixel(0, 0), std::vector<Byte>({0, 0, 0, 0})) << pass;
    EXPECT_EQ(pixel(3, 4), std::vector<Byte>({255, 51, 0, 255})) << pass;
    // The smallest block sent twice, the second time with "CcFar"'s zeros in the first registers.
    const Flt shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.25f, 0, 0}, zero[12] = {};
    // The shift goes first so that the zeros after it are a real change of the register values.
    // With a zero matrix all corners fall on one point and nothing is drawn; what the shift drew
    // is cleared at the start of the next pass.
    for (const Flt *move : {shift, zero}) {
      ShaderParams.find(Str8("CcMove"))->setStruct(move);
      quad(*moved, -1, 1, -0.75f, 0.75f);
    }
  }
}

TEST_F(ShaderCompileGlTest, DriverErrorsComeBackInMessages) {
  // No section answers to PS_Nowhere, so that pixel stage has no main() and the driver rejects it.
  CompileFolder c("source Test.glsl\ntech Fine vs Plain ps Color\ntech Broken vs Plain ps Nowhere\n");
  Str messages;
  EXPECT_FALSE(c.compile(&messages));
  std::string text = XNTest::Narrow(messages);
  EXPECT_EQ(text.rfind("Technique \"Broken\":\n", 0), 0u) << text;
  // The heading line is 20 characters long, so a larger size means that the log was added after
  // it.
  EXPECT_GT(text.size(), 25u) << text;  // the driver's log follows
  // Fine builds without an error, but one failing technique is enough for no file to be written.
  EXPECT_FALSE(FileExists(XNTest::Name(c.folder / "Out")));
}
