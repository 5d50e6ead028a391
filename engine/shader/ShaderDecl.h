#pragma once
// The engine parameters and samplers that shader sources declare, in the restricted form that
// the shader compiler reads (shader/ShaderCompile.h) in place of an effect's parameter list:
//
//   PARAM float4x4 MatrixProj;                 float, float2-4, floatRxC (R, C 2-4), int*, bool*
//   PARAM float3 Arr[4];                       arrays of any of them
//   PARAM struct {float3 dir; float4 col;} L;  structures of those (members may be arrays)
//   PARAM float2 VtxNrmMulAdd = {2, -1};       a default value, packed floats in declaration order
//   SAMPLER2D(Col)  SAMPLERCUBE(Rfl)  SAMPLER3D(Vol)  SAMPLER2DMS(ColMS)
//
// Each declaration is one statement, taken out of the preprocessed text that goes to the driver.
// A parameter occupies Direct3D 9 float4 registers: scalars, vectors and array elements one each,
// a matrix one per column (register k holds column k, its rows as components), every structure
// member at the next free register. ShaderReflectParamType gives the records that move the
// packed value (matrices row by row) into that layout; ShaderAccessor gives the GLSL expression
// that rebuilds the value from a register array, so that sources use the names as declared.
//
// Pure functions over text; no state, any thread.
#include <string>
#include <vector>

#include "graphics/ShaderParam.h"

namespace XN {

struct ShaderDeclMember;
struct ShaderDeclType {
  enum Kind : Int { FLOAT, INT, BOOL, STRUCT };
  Kind kind = FLOAT;
  Int rows = 1, columns = 1;  // vectors: 1 row; matrices: rows x columns
  Bool matrix = false;
  Int elements = 0;  // 0: not an array
  std::vector<ShaderDeclMember> members;
};
struct ShaderDeclMember {
  std::string name;
  ShaderDeclType type;
};
struct ShaderDeclParam {
  std::string name;
  ShaderDeclType type;
  std::vector<Flt> defaults;  // packed floats; empty: zeros
};
struct ShaderDeclSampler {
  std::string name;
  CChar8 *glslType;  // "sampler2D" ...
};
struct ShaderDecls {
  std::vector<ShaderDeclParam> params;
  std::vector<ShaderDeclSampler> samplers;
};

// Removes every declaration statement from text (replacing it with blanks, line breaks kept).
// With decls, appends what they declare. False with error ("line N: ...") for a statement that
// does not parse; text is then partly rewritten.
Bool ShaderTakeDecls(std::string &text, ShaderDecls *decls, std::string &error);

// Appends the records of a value of type at the running packed size cpu and register size gpu,
// growing both (a top-level parameter starts both at 0). Not for INT or BOOL types.
void ShaderReflectParamType(const ShaderDeclType &type, std::vector<ShaderTranslation> &records, Int &cpu, Int &gpu);
// Defines param from its declaration: sizes, elements, records, defaults (through setStruct).
void ShaderDefineParam(ShaderParam &param, const ShaderDeclParam &decl);

// The float4 registers of a value of the type.
Int ShaderTypeRegisters(const ShaderDeclType &type);
// GLSL declarations a parameter needs before its accessor (its structure type), or empty.
std::string ShaderAccessorTypes(const ShaderDeclParam &decl);
// The GLSL expression of the parameter stored from register first of the vec4 array regs.
std::string ShaderAccessor(const ShaderDeclParam &decl, CChar8 *regs, Int first);
// The name of an array parameter's element function, "XnElement_" + its name.
std::string ShaderElementName(const ShaderDeclParam &decl);
// The GLSL definition of that function: element XnIndex (clamped to the array) of the array
// parameter stored from register first of regs, read from its own registers alone, so that an
// indexed use does not build the whole array.
std::string ShaderElementAccessor(const ShaderDeclParam &decl, CChar8 *regs, Int first);
}  // namespace XN
