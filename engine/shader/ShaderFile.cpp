/*
 * Loads shader files into a Shader and writes them from finished tables. The layout is a strict
 * sequence of magic, two zeros, parameters, image names, vertex codes, pixel codes and techniques,
 * which WriteBody and ShaderFile::load must follow alike. Parameters and images go into the shared
 * maps ShaderParams and ShaderImages, so shaders meet there by name, and technique bindings keep
 * pointers to those entries. Parameters must therefore be read before the techniques that look
 * them up.
 */
#include "shader/ShaderFile.h"

#include <cstring>

#include "services/ErrorExit.h"
#include "file/File.h"
#include "file/FileReplace.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "memory/Memc.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"

namespace XN {
namespace {
// No parameter holds more than the vertex register file; no file more records than that in 4-byte pieces.
constexpr Int MaxParamBytes = VertexRegisters * 16, MaxRecords = MaxParamBytes;
constexpr Byte Magic[4] = {'S', 'H', 'D', 'R'};

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8.
Long Align4(Long bytes) { return (bytes + 3) & ~3LL; }

// Holds a parameter as the file states it, so that it can be checked and compared before the
// shared entry is changed.
struct ParamRecord {
  Int cpuSize = 0, gpuSize = 0, elements = 0;
  Memc<ShaderTranslation> records;
};

Bool ReadRecords(File &f, Long n, Memc<ShaderTranslation> &out) {
  // A stored record takes 12 bytes, so a count the file cannot hold fails before the array is
  // sized.
  if (n > MaxRecords || n * 12 > f.left()) return false;
  out.setNum(Int(n));
  return f.getN(out.data(), Int(n));
}

// The translations of a record, array elements rebuilt from element 0.
Bool ReadTranslations(File &f, ParamRecord &p) {
  if (p.elements <= 1) return ReadRecords(f, f.getVarUInt(), p.records);
  UShort strides[3];  // GPU, CPU, records per element
  if (!f.getN(strides, 3)) return false;
  // Computed in Long, so a large product meets the limit below instead of wrapping.
  Long per = strides[2], total = per * p.elements;
  if (total > MaxRecords || !ReadRecords(f, per, p.records)) return false;
  p.records.setNum(Int(total));
  for (Long e = 1; e < p.elements; e++)
    for (Long r = 0; r < per; r++) {
      // Copies from element 0, which the loop leaves alone by starting at 1. With strides of 16
      // and 12, a record at offsets 0 and 0 lands at 32 and 24 for element 2.
      ShaderTranslation t = p.records[Int(r)];
      t.gpuOffset = Int(t.gpuOffset + e * strides[0]);
      t.cpuOffset = Int(t.cpuOffset + e * strides[1]);
      p.records[Int(e * per + r)] = t;
    }
  return true;
}

// Sizes in range and every record inside both layouts (copies move whole words).
Bool Valid(const ParamRecord &p) {
  // A parameter fills at least one register. cpuSize must be above 0 because ReadParam takes 0 to
  // mean not yet defined.
  if (p.cpuSize < 1 || p.gpuSize < 16 || p.gpuSize > MaxParamBytes || p.elements < 0) return false;
  // A size of 5 is checked as 8 bytes. Align4 returns Long, so the sums do not wrap.
  for (const ShaderTranslation &t : p.records)
    if (t.cpuOffset < 0 || t.gpuOffset < 0 || t.size < 1 || t.gpuOffset + Align4(t.size) > p.gpuSize || t.cpuOffset + Align4(t.size) > p.cpuSize)
      return false;
  return true;
}

// Records are compared as bytes and in order, so the same records in another order count as
// different.
Bool Same(const ParamRecord &p, const ShaderParam &param) {
  if (p.cpuSize != param.cpuSize || p.gpuSize != param.gpuSize || p.elements != param.elements || p.records.elms() != param.translation.elms()) return false;
  return !p.records.elms() || !std::memcmp(p.records.data(), param.translation.data(), size_t(p.records.elms()) * sizeof(ShaderTranslation));
}

Bool ReadParam(File &f, const Str &file) {
  Str8 name;
  f.getStr(name);
  ParamRecord p;
  Int sizes[3];
  if (!f.ok() || !f.getN(sizes, 3)) return false;
  p.cpuSize = sizes[0], p.gpuSize = sizes[1], p.elements = sizes[2];
  if (!ReadTranslations(f, p) || !Valid(p)) return false;
  Byte has_data = f.getByte();
  if (!f.ok() || has_data > 1 || (has_data && f.left() < p.gpuSize)) return false;
  ShaderParam &param = *ShaderParams.get(name);
  // A nonzero cpuSize means the parameter is already defined. Its current value is kept and the
  // stored default skipped; without the skip the next item would be read from the wrong place.
  if (param.cpuSize) {
    if (!Same(p, param)) ShaderParamMismatch(Str(name), file);
    return !has_data || f.pos(f.pos() + p.gpuSize);
  }
  param.define(p.cpuSize, p.gpuSize, p.elements);
  param.translation.setNum(p.records.elms());
  for (Int i = 0; i < p.records.elms(); i++) param.translation[i] = p.records[i];
  // The stored default is already in register layout, so it goes straight into data without the
  // translations.
  if (has_data) f.get(param.data, p.gpuSize);
  param.optimize();
  return f.ok();
}

Bool ReadParams(File &f, const Str &file) {
  UInt n = f.getVarUInt();
  if (Long(n) * 17 > f.left()) return false;  // name, three sizes, a count and the has-data byte
  ShaderParams.lock();
  Bool ok = true;
  // Ends at the first failure yet still reaches unlock, which an early return would miss.
  for (UInt i = 0; ok && i < n; i++) ok = ReadParam(f, file);
  ShaderParams.unlock();
  return ok;
}

Bool ReadImages(File &f) {
  UInt n = f.getVarUInt();
  if (n > f.left()) return false;
  for (UInt i = 0; i < n; i++) {
    Str8 name;
    f.getStr(name);
    if (!f.ok()) return false;
    ShaderImages.get(name);
  }
  return true;
}

// Called for the vertex list and then the pixel list, each with its own count. Each size is
// checked against the bytes left before its buffer is sized.
Bool ReadCodes(File &f, Mems<ShaderCode> &codes) {
  UInt n = f.getVarUInt();
  if (n > f.left()) return false;
  codes.setNum(Int(n));
  for (ShaderCode &c : codes) {
    UInt size = f.getVarUInt();
    if (!f.ok() || size > f.left()) return false;
    c.code.setNum(Int(size));
    if (!f.get(c.code.data(), Int(size))) return false;
  }
  return f.ok();
}

Bool ReadConstants(File &f, Mems<ShaderParamBinding> &bindings, Int registers) {
  UInt n = f.getVarUInt();
  if (Long(n) * 13 > f.left()) return false;
  bindings.setNum(Int(n));
  for (ShaderParamBinding &b : bindings) {
    Str8 name;
    f.getStr(name);
    if (!f.ok()) return false;
    ShaderParam &param = *ShaderParams.get(name);
    // Relies on ReadParams having run. A name that is still undefined stops the program instead of
    // failing the load.
    if (!param.cpuSize) ErrorExit("Shader Technique refers to non existing constant");
    Int values[3];  // first register, count, byte offset
    if (!f.getN(values, 3)) return false;
    b.reg = values[0], b.count = values[1];
    // Rounded up to whole registers: a gpuSize of 20 counts as 2.
    Long offset = values[2], vec4s = (Long(param.gpuSize) + 15) / 16;
    // The binding must lie inside both the stage's registers and the parameter's data. With 48
    // bytes, offset 16 and count 2 end at 48 and pass; count 3 ends at 64 and fails.
    if (b.reg < 0 || b.count < 1 || Long(b.reg) + b.count > registers || offset < 0 || offset + 16LL * b.count > vec4s * 16) return false;
    b.param = &param;
    b.data = param.data + offset;
    b.changed = param.changed;
    // After the range check, count can reach vec4s only at offset 0, when the binding covers the
    // whole parameter; it then shares the parameter's own vec4s. A partial binding points at its
    // own count, inside this array, so the bindings must not move in memory afterwards.
    b.countPtr = b.count >= vec4s ? &param.vec4s : &b.count;
  }
  return true;
}

Bool ReadTech(File &f, ShaderTech &tech) {
  f.getStr(tech.name);
  Int indices[2];
  if (!f.ok() || !f.getN(indices, 2)) return false;
  tech.vsIndex = indices[0], tech.psIndex = indices[1];
  UInt n = f.getVarUInt();
  if (Long(n) * 5 > f.left()) return false;
  tech.images.setNum(Int(n));
  for (ShaderImageBinding &b : tech.images) {
    b.stage = f.getInt();
    if (!f.ok()) return false;
    // The unsigned comparison catches negative stages too.
    if (UInt(b.stage) >= UInt(SamplerStages)) ErrorExit(Str("Texture index: ") + b.stage + ", is too big");
    Str8 name;
    f.getStr(name);
    if (!f.ok()) return false;
    b.image = ShaderImages.get(name);
  }
  // The vertex list comes first, as WriteBody stores it, and each list is held to its own stage's
  // register limit.
  return ReadConstants(f, tech.vsParams, VertexRegisters) && ReadConstants(f, tech.psParams, PixelRegisters);
}

Bool ReadTechs(File &f, Shader &shader) {
  UInt n = f.getVarUInt();
  if (Long(n) * 12 > f.left()) return false;
  shader.techs.setNum(Int(n));
  for (ShaderTech &tech : shader.techs)
    if (!ReadTech(f, tech)) return false;
  return true;
}

// The stored form of an array's records: strides and records per element; false when they do not
// fit 16 bits or the elements do not repeat element 0 at those strides.
Bool ArrayForm(const ShaderParam &param, UShort (&form)[3]) {
  const Mems<ShaderTranslation> &t = param.translation;
  // WriteParam calls this for two or more elements, so the division is valid and, when there are
  // records, t[per] is the first record of element 1.
  if (t.elms() % param.elements) return false;
  Int per = t.elms() / param.elements;
  Long gpu = per ? Long(t[per].gpuOffset) - t[0].gpuOffset : 0, cpu = per ? Long(t[per].cpuOffset) - t[0].cpuOffset : 0;
  if (per > 0xFFFF || gpu < 0 || gpu > 0xFFFF || cpu < 0 || cpu > 0xFFFF) return false;
  // With 8 records and 4 elements, per is 2 and record 5 must equal record 1 moved by 2 strides.
  // Without records the loop does not run, so a per of 0 divides nothing.
  for (Int i = per; i < t.elms(); i++) {
    const ShaderTranslation &a = t[i], &b = t[i % per];
    Long e = i / per;
    if (a.size != b.size || a.gpuOffset != b.gpuOffset + e * gpu || a.cpuOffset != b.cpuOffset + e * cpu) return false;
  }
  form[0] = UShort(gpu), form[1] = UShort(cpu), form[2] = UShort(per);
  return true;
}

Bool WriteParam(File &f, const Str8 &name, const ShaderParam &param) {
  f.putStr(name);
  f.putPacked(param.cpuSize, param.gpuSize, param.elements);
  const Mems<ShaderTranslation> &t = param.translation;
  if (param.elements <= 1) {
    f.putVarUInt(UInt(t.elms()));
    f.putN(t.data(), t.elms());
  } else {
    UShort form[3];
    if (!ArrayForm(param, form)) return false;
    f.putN(form, 3);
    // Stores element 0 alone; ReadTranslations rebuilds the others from the strides.
    f.putN(t.data(), form[2]);
  }
  Bool has_data = false;
  // A value that is all zeros is stored as the flag alone, without its bytes.
  for (Int i = 0; i < param.gpuSize && !has_data; i++) has_data = param.data[i] != 0;
  f.putByte(has_data);
  if (has_data) f.put(param.data, param.gpuSize);
  return f.ok();
}

void WriteConstants(File &f, const Mems<ShaderParamBinding> &bindings) {
  f.putVarUInt(UInt(bindings.elms()));
  for (const ShaderParamBinding &b : bindings) {
    f.putStr(b.param->name);
    // The data pointer is stored as a byte offset into the parameter, which ReadConstants adds to
    // the address of the loaded parameter's data.
    f.putPacked(b.reg, b.count, Int(b.data - b.param->data));
  }
}

void WriteCodes(File &f, const Mems<ShaderCode> &codes) {
  f.putVarUInt(UInt(codes.elms()));
  for (const ShaderCode &c : codes) {
    f.putVarUInt(UInt(c.code.elms()));
    f.put(c.code.data(), c.code.elms());
  }
}

Bool WriteBody(File &f, const Map<Str8, ShaderParam> &params, const Mems<Str8> &images, const Mems<ShaderCode> &vs, const Mems<ShaderCode> &ps,
               const Mems<ShaderTech> &techs) {
  f.put(Magic);
  // ShaderFile::load refuses a file in which either of these is not zero.
  f.putInt(0).putVarUInt(0);
  params.lock();
  f.putVarUInt(UInt(params.elms()));
  Bool ok = true;
  for (Int i = 0; ok && i < params.elms(); i++) ok = WriteParam(f, *params.key(i), *params[i]);
  // Unlocks before the result is tested, so a parameter that cannot be written does not leave the
  // map locked.
  params.unlock();
  if (!ok) return false;
  f.putVarUInt(UInt(images.elms()));
  for (const Str8 &name : images)
    if (!f.putStr(name).ok()) return false;
  WriteCodes(f, vs);
  WriteCodes(f, ps);
  f.putVarUInt(UInt(techs.elms()));
  for (const ShaderTech &t : techs) {
    f.putStr(t.name);
    f.putPacked(t.vsIndex, t.psIndex);
    f.putVarUInt(UInt(t.images.elms()));
    for (const ShaderImageBinding &b : t.images) f.putInt(b.stage).putStr(b.image->name);
    WriteConstants(f, t.vsParams);
    WriteConstants(f, t.psParams);
  }
  return f.ok() && f.flush();
}
}  // namespace

Bool ShaderFile::load(Shader &shader, const Str &name) {
  shader.del();
  File f;
  Byte magic[4];
  if (!f.read(MainShader.path + name) || !f.get(magic) || std::memcmp(magic, Magic, 4) || f.getInt() != 0 || f.getVarUInt() != 0 || !f.ok()) return false;
  // The chain fixes the reading order and ends at the first failure. Parameters already defined by
  // then stay in the shared map; only the shader is cleared.
  Bool ok = ReadParams(f, name) && ReadImages(f) && ReadCodes(f, shader.vs) && ReadCodes(f, shader.ps) && ReadTechs(f, shader) && f.ok();
  if (!ok) shader.clear();
  return ok;
}

Bool ShaderFile::save(const Str &path, const Map<Str8, ShaderParam> &params, const Mems<Str8> &images, const Mems<ShaderCode> &vs,
                      const Mems<ShaderCode> &ps, const Mems<ShaderTech> &techs) {
  return SaveFile(path, [&](File &f) { return WriteBody(f, params, images, vs, ps, techs); });
}

// Reached when a file's layout differs from the entry in ShaderParams. That entry cannot simply be
// redefined, because bindings of loaded shaders hold pointers into its data.
void ShaderParamMismatch(const Str &param, const Str &file) {
  ErrorExit(Str("Shader Param \"") + param + "\"\nfrom Shader File \"" + file +
            "\"\nAlready exists in Shader Constants Map but with different parameters.\nThis means that some of your shaders were compiled with different "
            "headers.\nPlease recompile your shaders.");
}
}  // namespace XN
