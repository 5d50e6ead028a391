/*
 * Immediate drawing through one shared queue: vertices gather in a CPU staging array and are
 * appended to a vertex buffer when drawn. A batch runs from setType through any number of addVtx
 * calls to end, which draws and resets. A changed colour or image flushes first, so vertices
 * already queued keep the state they were meant for. All state is static, so batches cannot nest,
 * and InitVtxInd must have run before the first one.
 */
#include "graphics/VtxInd.h"

#include <algorithm>

#include "services/ErrorExit.h"
#include "graphics/CachedShaderParam.h"
#include "graphics/Display.h"
#include "graphics/GpuBuffer.h"
#include "graphics/GpuDraw.h"
#include "graphics/MulAddSigned.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/ShadingCalls.h"

namespace XN {
namespace {
// Set per draw call.
CachedShaderParam VtxIndParamColor0("Color[0]"), VtxIndParamColor1("Color[1]");

// size is both the stream stride and the divisor for the buffer's capacity, so setType must turn
// away type 0, whose size is 0.
struct VtxTypeInfo {
  Byte size;
  CChar8 *tech;  // the default technique; null: none
  Bool is3D;
};
// Types 1 to 16; types 9 and 10 add "AT" and "F" to their names for their variants.
constexpr VtxTypeInfo VtxTypes[17] = {
    {0, nullptr, false},          {8, "Draw2DFlat", false},  {12, "Draw2DCol", false},  {16, "Draw2DTex", false},
    {20, "Draw2DTexCol", false},  {24, "DrawMask", false},   {20, "Font", false},       {12, "Draw3DFlat", true},
    {16, "Draw3DCol", true},      {20, "Draw3DTex", true},   {24, "Draw3DTexCol", true}, {32, "Bilb", true},
    {36, nullptr, true},          {24, nullptr, true},       {36, "Simple", true},      {52, "Simple", true},
    {96, nullptr, true},
};
// The default techniques, looked up once by InitVtxInd: [type], with [9] and [10] four variants
// (at x 2 + fog) and [17] type 3's colour technique "Draw2DTexC".
ShaderTech *VtxIndDefault[18][4];

constexpr Int VtxIndBufferBytes = 16384;
// The queued vertices, as many as the buffer holds.
alignas(16) Byte VtxIndStaging[VtxIndBufferBytes];
}  // namespace

// While this is null the default techniques stay null, and a flush drops its vertices unless
// shader has set a technique.
ShaderTech *(*VtxIndTechFinder)(CChar8 *name) = nullptr;

Int VtxTypeSize(Byte t) { return t >= 1 && t <= 16 ? VtxTypes[t].size : 0; }

Bool VtxInd::quads = false, VtxInd::savedDepthWrite = false;
Byte VtxInd::type = 0, VtxInd::typeFlags = 0, VtxInd::flags = 0, VtxInd::primitive = PRIM_TRIANGLE_LIST;
Int VtxInd::bufferBytes = 0, VtxInd::queued = 0, VtxInd::first = 0, VtxInd::primVertices = 3, VtxInd::primExtra = 0;
Color VtxInd::currentColor{0, 0, 0, 0};
const Image *VtxInd::currentImage = nullptr;
ShaderTech *VtxInd::technique = nullptr;
Byte *VtxInd::staged = nullptr;
VtxDecl VtxInd::decls[17], VtxInd::declXYZW;
VtxDecl *VtxInd::declNrm = nullptr, *VtxInd::declSkin = nullptr;
VertexBuffer VtxInd::buffer;

void VtxIndFindTechniques() {
  for (auto &row : VtxIndDefault) std::fill(row, row + 4, nullptr);
  if (!VtxIndTechFinder) return;
  for (Int t = 1; t <= 16; t++) {
    if (!VtxTypes[t].tech) continue;
    if (t == VTX_3D_TEX || t == VTX_3D_TEX_COLOR) {
      for (Int v = 0; v < 4; v++) {
        Str8 name = VtxTypes[t].tech;
        // Bit 1 of v adds "AT" and bit 0 adds "F": type 9 with v = 3 looks up "Draw3DTexATF".
        if (v & 2) name += "AT";
        if (v & 1) name += "F";
        VtxIndDefault[t][v] = VtxIndTechFinder(name);
      }
    } else {
      VtxIndDefault[t][0] = VtxIndTechFinder(VtxTypes[t].tech);
    }
  }
  VtxIndDefault[17][0] = VtxIndTechFinder("Draw2DTexC");
}

void VtxInd::createBuffer() {
  queued = first = 0;
  buffer.del();
  if (bufferBytes) {
    SyncLocker locker(D.lock);
    if (!buffer.createRaw(bufferBytes, true)) ErrorExit("Can't create Vertex/Index Buffer");
    staged = VtxIndStaging;
  }
  clear();
}

// Without staging memory addVtx gives no room. bufferBytes is kept, so createBuffer can make the
// buffer again at the same size.
void VtxInd::lost() {
  staged = nullptr;
  buffer.del();
}

void VtxInd::del() {
  lost();
  for (VtxDecl &d : decls) d.del();
  declXYZW.del();
  // These point at declarations owned by VtxDeclMap, so they are forgotten here and not deleted.
  declNrm = declSkin = nullptr;
  bufferBytes = 0;
  type = 0;
  queued = first = 0;
  GpuStream(nullptr, 0);
  GpuIndices(nullptr);
}

// Reads the bits left by cull and flag1, so those calls must come before it. A technique already
// set by shader is kept.
void VtxInd::setType(Byte t, Byte new_flags) {
  type = t;
  if (t < 1 || t > 16) return;
  const VtxTypeInfo &info = VtxTypes[t];
  D.depth(info.is3D);
  D.cull(info.is3D && (flags & 1));
  if (!technique) {
    Int variant = t == VTX_3D_TEX || t == VTX_3D_TEX_COLOR ? (flags & 2 ? 2 : 0) : 0;  // fog variants wait for the fog
    technique = t == VTX_2D_TEX && (new_flags & VTX_TEX_COLOR) ? VtxIndDefault[17][0] : VtxIndDefault[t][variant];
  }
  buffer.vtxSize = info.size;
  // With 16384 bytes, 12-byte vertices give room for 1365 and 96-byte ones for 170.
  buffer.vtxNum = std::min(bufferBytes / info.size, 65535);
  typeFlags = new_flags;
  quads = (new_flags & VTX_QUADS) != 0;
  if (quads) GpuIndices(&QuadIndexes);
  Bool lines = new_flags & VTX_LINES, strip = new_flags & VTX_STRIP;
  primitive = lines ? (strip ? PRIM_LINE_STRIP : PRIM_LINE_LIST) : strip ? PRIM_TRIANGLE_STRIP : PRIM_TRIANGLE_LIST;
  primVertices = lines ? (strip ? 1 : 2) : strip ? 1 : 3;
  // primExtra is what a strip spends before its first primitive: 5 vertices make 5 / 1 - 2 = 3
  // strip triangles, or 5 / 1 - 1 = 4 strip lines.
  primExtra = lines ? (strip ? 1 : 0) : strip ? 2 : 0;
  SetMulAddSigned(false);
  GpuStream(&buffer, info.size);
  // VTX_FULL has slot 16; the other types use t - 1.
  D.vtxDecl(&decls[t == VTX_FULL ? 16 : t - 1]);
}

void VtxInd::setTypeIfNone(Byte t, Byte new_flags) {
  if (!type) setType(t, new_flags);
}

// The vertices count as queued at once, so the caller must fill the room before anything flushes.
// A full queue is drawn to make space, and the staging array is then reused from its start.
Ptr VtxInd::addVtx(Int n) {
  if (!type || !buffer.vtxSize) return nullptr;
  if (Long(queued) + n > buffer.vtxNum) {
    flush();
    if (n > buffer.vtxNum) return nullptr;
  }
  if (n < 0 || !staged) return nullptr;
  Byte *room = staged + size_t(queued) * buffer.vtxSize;
  queued += n;
  return room;
}

namespace {
// The queued vertices appended to the buffer (first becomes their first vertex there), then
// count primitives of them drawn with the technique, through ib when given.
void VtxIndDrawQueued(const IndexBuffer *ib, Byte primitive, Int count) {
  const Int size = VtxInd::buffer.vtxSize;
  if (!VtxInd::buffer.buffer) return;
  // The byte offset becomes a vertex number, so it must be a multiple of size: byte 240 with
  // 12-byte vertices gives first = 20.
  const Long at = GpuBufferAppend(*VtxInd::buffer.buffer, VtxInd::staged, Long(VtxInd::queued) * size, size);
  if (at < 0) return;
  VtxInd::first = Int(at / size);
  Shading.used().begin(*VtxInd::technique);
  if (ib) {
    GpuIndices(ib);
    GpuDrawIndexed(primitive, VtxInd::first, count);
  } else {
    GpuDrawPrimitive(primitive, VtxInd::first, count);
  }
  RestoreSamplerStates();
}
}  // namespace

void VtxInd::flush() {
  if (queued <= 0) return;
  if (technique) {
    // Incomplete primitives are dropped: 7 vertices of a triangle list make 2 triangles. For
    // quads, 8 vertices make 2 quads, drawn as 4 indexed triangles.
    Int p = quads ? queued / 4 : queued / primVertices - primExtra;
    if (p >= 1) {
      if (quads)
        VtxIndDrawQueued(&QuadIndexes, PRIM_TRIANGLE_LIST, p * 2);
      else
        VtxIndDrawQueued(nullptr, primitive, p);
    }
  }
  queued = 0;
}

// A list shorter than indices draws nothing, yet the queue is still emptied. primExtra is not
// applied, so the count suits list primitives: 36 indices make 12 triangles.
void VtxInd::flushIndexed(const IndexBuffer &ib, Int indices) {
  if (queued <= 0) return;
  if (ib.indNum >= indices && technique) {
    Int p = indices / primVertices;
    if (p > 0) VtxIndDrawQueued(&ib, primitive, p);
  }
  queued = 0;
}

void VtxInd::end() {
  flush();
  clear();
}

void VtxInd::clear() {
  type = 0;
  queued = 0;
  // Forgetting the image makes the next image call bind again, even for the same picture.
  currentImage = nullptr;
  technique = nullptr;
  Shading.used().materialForget();  // the next material set applies its state again
  // The saved states are restored while flags still tells which were changed.
  if (flags & 16) D.depthWrite(savedDepthWrite);
  if (flags & 8)
    if (ShaderImage *col = ShaderImages.find(Str8("Col"))) col->sampler = nullptr;
  flags = 0;
  SetMulAddSigned(true);
}

void VtxInd::color(const Color &c) {
  if (c.r != currentColor.r || c.g != currentColor.g || c.b != currentColor.b || c.a != currentColor.a) {
    // The queue must be drawn before the parameter changes, or its vertices would take the new
    // colour.
    flush();
    currentColor = c;
  }
  if (ShaderParam *p = VtxIndParamColor0()) p->set(c);
}

void VtxInd::color2(const Color &c) {
  if (ShaderParam *p = VtxIndParamColor1()) p->set(c);
}

void VtxInd::image(const Image *i) {
  if (i == currentImage) return;
  flush();
  currentImage = i;
  // Slots never move: looked up once, so binding an image (every draw of a picture after a
  // clear) allocates nothing.
  static ShaderImage *const col = ShaderImages.get(Str8("Col")), *const col_ms = ShaderImages.get(Str8("ColMS"));
  col->image = i;
  col_ms->image = i;
}

// Read when the queue is drawn, so it applies to vertices already queued too.
void VtxInd::shader(ShaderTech *t) { technique = t; }

void VtxInd::cull(Bool on) { flags = on ? flags | 1 : flags & ~1; }
void VtxInd::flag1(Bool on) { flags = on ? flags | 2 : flags & ~2; }
void VtxInd::fog(Bool on) { flags = on ? flags | 4 : flags & ~4; }

void VtxInd::depthWrite(Bool on) {
  // Just the first call in a batch saves the state; a second would otherwise overwrite it with the
  // batch's own setting.
  if (!(flags & 16)) {
    savedDepthWrite = D.depthWriteOn;
    flags |= 16;
  }
  D.depthWrite(on);
}

namespace {
void VtxIndColSampler(const SamplerPreset &preset) {
  ShaderImages.get(Str8("Col"))->sampler = &preset;
  // Bit 8 tells clear to remove the sampler. The preset is held by address, so it must live at
  // least until then.
  VtxInd::flags |= 8;
}
}  // namespace

void VtxInd::wrap() { VtxIndColSampler(SamplerPresetWrap); }
void VtxInd::wrapX() { VtxIndColSampler(SamplerPresetWrapU); }
void VtxInd::clamp() { VtxIndColSampler(SamplerPresetClamp); }

void InitVtxInd() {
  VtxIndFindTechniques();
  VtxIndCreateDecls();
  VtxInd::declNrm = VtxDeclMap.get(VtxFormatKey{VTX_POS | VTX_NRM, 0});
  VtxInd::declSkin = VtxDeclMap.get(VtxFormatKey{VTX_POS | VTX_NRM | VTX_MATRIX | VTX_BLEND, 0});
  // Must be set before createBuffer, which makes no buffer for a size of 0.
  VtxInd::bufferBytes = VtxIndBufferBytes;
  VtxInd::createBuffer();
  VtxIndCreateLists();
}

void ShutVtxInd() {
  VtxIndDeleteLists();
  // Runs before the map is emptied, so declNrm and declSkin are null by the time their
  // declarations go.
  VtxInd::del();
  VtxDeclMap.del();
  GpuDrawDel();
}
}  // namespace XN
