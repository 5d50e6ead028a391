/*
 * Parses PARAM and sampler statements out of shader text and turns each parsed type into two views
 * of the same registers: copy records for the engine and GLSL expressions for the driver.
 * ShaderTakeDecls walks the identifiers, gives a PARAM to ParseParam or reads the sampler itself,
 * then blanks the statement. ShaderReflectParamType and ElementExpr both walk a ShaderDeclType in
 * declaration order; they must count registers alike, or a shader reads its values from the wrong
 * places.
 */
#include "shader/ShaderDecl.h"

#include <cstdlib>

#include "shader/ShaderText.h"

namespace XN {
namespace {
struct SamplerKind {
  CChar8 *macro, *glsl;
};
constexpr SamplerKind SamplerKinds[] = {
    {"SAMPLER2D", "sampler2D"}, {"SAMPLERCUBE", "samplerCube"}, {"SAMPLER3D", "sampler3D"}, {"SAMPLER2DMS", "sampler2DMS"}};

// Counts from 1. It stays right after earlier statements were removed, because Blank keeps the
// line breaks.
Int LineOf(const std::string &text, size_t pos) {
  Int line = 1;
  for (size_t i = 0; i < pos && i < text.size(); i++) line += text[i] == '\n';
  return line;
}

// "float", "float3", "float4x3", "int2", "bool" ...
Bool ParseBaseType(const std::string &token, ShaderDeclType &type) {
  static const struct {
    CChar8 *name;
    ShaderDeclType::Kind kind;
  } bases[] = {{"float", ShaderDeclType::FLOAT}, {"int", ShaderDeclType::INT}, {"bool", ShaderDeclType::BOOL}};
  for (const auto &b : bases) {
    std::string base = b.name;
    // The prefix settles the base, since no base name begins another. "float4x3" leaves "4x3";
    // "float5" and "float1x3" fail below without trying the other bases.
    if (token.compare(0, base.size(), base)) continue;
    std::string rest = token.substr(base.size());
    type.kind = b.kind;
    if (rest.empty()) return true;
    if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
      type.columns = rest[0] - '0';
      return true;
    }
    if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '2' && rest[0] <= '4' && rest[2] >= '2' && rest[2] <= '4') {
      type.matrix = true;
      type.rows = rest[0] - '0', type.columns = rest[2] - '0';
      return true;
    }
    return false;
  }
  return false;
}

// "[N]" when there, N from 1 to 65535.
Bool ParseElements(ShaderCursor &cur, ShaderDeclType &type) {
  // No bracket is a success that leaves elements at 0. "[1]" gives 1, which still counts as an
  // array in the GLSL text.
  if (!cur.accept("[")) return true;
  Int n;
  if (!ShaderDecimal(cur.next(), n) || n < 1 || n > 0xFFFF || !cur.accept("]")) return false;
  type.elements = n;
  return true;
}

// Reads a base type or a structure body. The array suffix stands after the name, so the caller
// reads it with ParseElements; in_struct refuses a structure inside a structure.
Bool ParseType(ShaderCursor &cur, ShaderDeclType &type, Bool in_struct) {
  std::string token = cur.next();
  if (token != "struct") return ParseBaseType(token, type);
  if (in_struct || !cur.accept("{")) return false;
  type.kind = ShaderDeclType::STRUCT;
  while (!cur.accept("}")) {
    ShaderDeclMember m;
    if (!ParseType(cur, m.type, true)) return false;
    m.name = cur.next();
    if (m.name.empty() || !ShaderIdStart(m.name[0]) || !ParseElements(cur, m.type) || !cur.accept(";")) return false;
    type.members.push_back(std::move(m));
  }
  return !type.members.empty();
}

// Reads "{2, -1}" as 2 and -1, the sign being accepted as a token of its own. Empty braces succeed
// with no values, the same as no default.
Bool ParseDefaults(ShaderCursor &cur, std::vector<Flt> &values) {
  if (!cur.accept("{")) return false;
  if (cur.accept("}")) return true;
  do {
    Bool negative = cur.accept("-");
    std::string number = cur.next();
    char *end = nullptr;
    Dbl v = std::strtod(number.c_str(), &end);
    // strtod must use up the whole token but for one f or F: "1.5f" stops at "f" and passes,
    // "1.5fx" fails.
    if (number.empty() || !end || (*end && !((*end == 'f' || *end == 'F') && !end[1]))) return false;
    values.push_back(Flt(negative ? -v : v));
  } while (cur.accept(","));
  return cur.accept("}");
}

// The PARAM statement whose keyword ends at cur; false when it does not parse.
Bool ParseParam(ShaderCursor &cur, ShaderDeclParam &param) {
  if (!ParseType(cur, param.type, false)) return false;
  param.name = cur.next();
  if (param.name.empty() || !ShaderIdStart(param.name[0]) || !ParseElements(cur, param.type)) return false;
  if (cur.accept("=") && !ParseDefaults(cur, param.defaults)) return false;
  return cur.accept(";");
}

const SamplerKind *SamplerOf(const std::string &id) {
  for (const SamplerKind &k : SamplerKinds)
    if (id == k.macro) return &k;
  return nullptr;
}

// Overwrites in place without changing the length, so positions behind the statement stay valid.
void Blank(std::string &text, size_t from, size_t to) {
  for (size_t i = from; i < to; i++)
    if (text[i] != '\n') text[i] = ' ';
}

// n is a component count from 1 to 4. Four needs no swizzle, as the register is already a vec4.
CChar8 *Swizzle(Int n) {
  static CChar8 *const s[] = {"", ".x", ".xy", ".xyz", ""};
  return s[n];
}

std::string GlslType(const ShaderDeclType &type, const std::string &struct_name) {
  if (type.kind == ShaderDeclType::STRUCT) return struct_name;
  // GLSL names a matrix by columns first, so a float4x3 with 4 rows and 3 columns becomes mat3x4.
  if (type.matrix) return "mat" + std::to_string(type.columns) + "x" + std::to_string(type.rows);
  // Indexed by Kind, so both tables must keep the order FLOAT, INT, BOOL; STRUCT has returned
  // above.
  static CChar8 *const scalar[] = {"float", "int", "bool"}, *const vec[] = {"vec", "ivec", "bvec"};
  return type.columns == 1 ? scalar[type.kind] : vec[type.kind] + std::to_string(type.columns);
}

std::string StructName(const ShaderDeclParam &decl) { return "XnStruct_" + decl.name; }

// The expression of one element (not the array) of type from register reg, advancing reg; with
// base, registers count from the GLSL int variable of that name.
std::string ElementExpr(const ShaderDeclType &type, const std::string &struct_name, CChar8 *regs, Int &reg, CChar8 *base = nullptr) {
  auto r = [&](Int i) {
    std::string index = base ? (i ? std::string(base) + " + " + std::to_string(i) : std::string(base)) : std::to_string(i);
    return std::string(regs) + "[" + index + "]";
  };
  // A structure becomes a constructor call with its members in declaration order. reg runs on
  // through members and their array elements, so each starts at the next free register.
  if (type.kind == ShaderDeclType::STRUCT) {
    std::string e = struct_name + "(";
    for (size_t m = 0; m < type.members.size(); m++) {
      const ShaderDeclType &t = type.members[m].type;
      e += (m ? ", " : "");
      if (t.elements) {
        e += GlslType(t, struct_name) + "[" + std::to_string(t.elements) + "](";
        for (Int i = 0; i < t.elements; i++) e += (i ? ", " : "") + ElementExpr(t, struct_name, regs, reg, base);
        e += ")";
      } else {
        e += ElementExpr(t, struct_name, regs, reg, base);
      }
    }
    return e + ")";
  }
  if (!type.matrix) return r(reg++) + Swizzle(type.columns);
  std::string e = GlslType(type, struct_name) + "(";
  // One register per column, cut to the row count: a float3x2 from register 4 gives
  // mat2x3(regs[4].xyz, regs[5].xyz).
  for (Int k = 0; k < type.columns; k++) e += (k ? ", " : "") + r(reg++) + Swizzle(type.rows);
  return e + ")";
}
}  // namespace

Bool ShaderTakeDecls(std::string &text, ShaderDecls *decls, std::string &error) {
  for (size_t i = 0, start; (start = ShaderNextIdentifier(text, i)) != std::string::npos;) {
    std::string id = text.substr(start, i - start);
    const SamplerKind *sampler = SamplerOf(id);
    if (id != "PARAM" && !sampler) continue;
    ShaderCursor cur(text, i);
    Bool ok;
    if (sampler) {
      std::string name;
      ok = cur.accept("(") && !(name = cur.next()).empty() && ShaderIdStart(name[0]) && cur.accept(")");
      // The semicolon after a sampler is optional, while ParseParam insists on one.
      cur.accept(";");
      if (ok && decls) decls->samplers.push_back({name, sampler->glsl});
    } else {
      ShaderDeclParam param;
      ok = ParseParam(cur, param);
      if (ok && decls) decls->params.push_back(std::move(param));
    }
    if (!ok) {
      error = "line " + std::to_string(LineOf(text, start)) + ": malformed " + id + " declaration";
      return false;
    }
    Blank(text, start, cur.pos);
    i = cur.pos;
  }
  return true;
}

void ShaderReflectParamType(const ShaderDeclType &type, std::vector<ShaderTranslation> &records, Int &cpu, Int &gpu) {
  Int elements = type.elements > 1 ? type.elements : 1;
  for (Int e = 0; e < elements; e++) {
    if (type.kind == ShaderDeclType::STRUCT) {
      for (const ShaderDeclMember &m : type.members) ShaderReflectParamType(m.type, records, cpu, gpu);
    } else if (type.matrix) {
      // The packed value lies row by row, the registers column by column, so each component needs
      // its own record. For a float4x3 at offsets 0, column 1 of row 2 moves 4 bytes from 4 * (2 *
      // 3 + 1) = 28 to 16 + 8 = 24.
      for (Int k = 0; k < type.columns; k++)
        for (Int r = 0; r < type.rows; r++) records.push_back({cpu + 4 * (r * type.columns + k), gpu + 16 * k + 4 * r, 4});
      cpu += 4 * type.rows * type.columns;
      gpu += 16 * type.columns;
    } else {
      // One record moves the vector, but the register side grows by a whole register: a float3[4]
      // packs into 48 bytes and takes 64.
      records.push_back({cpu, gpu, 4 * type.columns});
      gpu += 16;
      cpu += 4 * type.columns;
    }
  }
}

void ShaderDefineParam(ShaderParam &param, const ShaderDeclParam &decl) {
  std::vector<ShaderTranslation> records;
  Int cpu = 0, gpu = 0;
  ShaderReflectParamType(decl.type, records, cpu, gpu);
  param.define(cpu, gpu, decl.type.elements);
  param.translation.setNum(Int(records.size()));
  for (size_t i = 0; i < records.size(); i++) param.translation[Int(i)] = records[i];
  param.optimize();
  if (!decl.defaults.empty()) {
    // setStruct gets a full packed value: a short default list is filled with zeros and surplus
    // numbers are dropped. A float4 given {1, 2} becomes 1, 2, 0, 0.
    std::vector<Flt> packed(size_t(cpu / 4), 0.0f);
    for (size_t i = 0; i < packed.size() && i < decl.defaults.size(); i++) packed[i] = decl.defaults[i];
    param.setStruct(packed.data());
  }
}

Int ShaderTypeRegisters(const ShaderDeclType &type) {
  std::vector<ShaderTranslation> records;
  Int cpu = 0, gpu = 0;
  ShaderReflectParamType(type, records, cpu, gpu);
  // The division is exact, as gpu grows in multiples of 16. A float4x3[2] gives 96 / 16 = 6.
  return gpu / 16;
}

std::string ShaderAccessorTypes(const ShaderDeclParam &decl) {
  if (decl.type.kind != ShaderDeclType::STRUCT) return {};
  std::string s = "struct " + StructName(decl) + " {";
  // The empty structure name is enough because ParseType lets no member be a structure.
  for (const ShaderDeclMember &m : decl.type.members)
    s += " " + GlslType(m.type, {}) + " " + m.name + (m.type.elements ? "[" + std::to_string(m.type.elements) + "]" : "") + ";";
  return s + " };\n";
}

// Builds the whole value: a float3[2] from register 5 becomes vec3[2](regs[5].xyz, regs[6].xyz).
std::string ShaderAccessor(const ShaderDeclParam &decl, CChar8 *regs, Int first) {
  std::string name = StructName(decl);
  Int reg = first;
  if (!decl.type.elements) return ElementExpr(decl.type, name, regs, reg);
  std::string e = GlslType(decl.type, name) + "[" + std::to_string(decl.type.elements) + "](";
  for (Int i = 0; i < decl.type.elements; i++) e += (i ? ", " : "") + ElementExpr(decl.type, name, regs, reg);
  return e + ")";
}

std::string ShaderElementName(const ShaderDeclParam &decl) { return "XnElement_" + decl.name; }

// For array parameters alone: with elements at 0 the upper clamp bound would be -1. A float3
// Arr[4] from register 5 computes XnReg = 5 + 1 * clamp(XnIndex, 0, 3) and returns
// regs[XnReg].xyz.
std::string ShaderElementAccessor(const ShaderDeclParam &decl, CChar8 *regs, Int first) {
  ShaderDeclType element = decl.type;
  element.elements = 0;
  // Starts at 0 because the expression counts from XnReg, which already includes first.
  Int reg = 0;
  return GlslType(element, StructName(decl)) + " " + ShaderElementName(decl) + "(int XnIndex) { int XnReg = " + std::to_string(first) + " + " +
         std::to_string(ShaderTypeRegisters(element)) + " * clamp(XnIndex, 0, " + std::to_string(decl.type.elements - 1) + "); return " +
         ElementExpr(element, StructName(decl), regs, reg, "XnReg") + "; }\n";
}
}  // namespace XN
