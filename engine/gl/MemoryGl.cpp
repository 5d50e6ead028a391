/*
 * Acts as a GL driver in memory: the recording table notes each call's index and forwards it to
 * the acting table. The functions here keep buffers, bindings and vertex attributes in MemState,
 * enough to work out the vertex values a draw reads, and each recorded draw becomes a MemoryDraw.
 * The constructor saves the GL state kept in GlDev and puts the recording table in use; the
 * destructor puts both back. MemState is shared by all these functions, so only one device can
 * exist at a time.
 */
#include "gl/MemoryGl.h"

#include <cstring>

#include "services/ErrorExit.h"
#include "gl/GlDevice.h"
#include "gl/GlEntryTemplates.h"
#include "gl/GlSamplerUnits.h"
#include "gl/GlThreadCheck.h"
#include "graphics/Display.h"
#include "math/HalfConvert.h"

namespace XN {
namespace {
struct MemoryBuffer {
  UInt name;
  Memc<Byte> bytes;
};
// One vertex attribute as last described; buffer is the array buffer bound at that time, not at
// the draw.
struct MemoryAttrib {
  Bool enabled;
  UInt buffer;
  GLint size;
  GLenum type;
  GLboolean normalized;
  GLsizei stride;
  Long offset;
};
struct MemoryState {
  Memc<GL_FUNCTION> calls;
  Memc<MemoryDraw> draws;
  MemoryAttrib attribs[16] = {};
  void (*watch)(const MemoryDraw &draw, Ptr user) = nullptr;
  Ptr watch_user = nullptr;
  Memc<MemoryBuffer> buffers;
  // One counter for all kinds of objects: names start at 1 and are not reused, so 0 stays free to
  // mean no object.
  UInt next_name = 0;
  UInt bound[3] = {};  // array, element array, uniform buffer bindings
};
// Set only while a MemoryGl exists; the table's functions use it without a check.
MemoryState *MemState = nullptr;

// Targets other than these three give -1; binding them is ignored and MemBound finds no buffer for
// them.
Int MemBindingSlot(GLenum target) {
  switch (target) {
    case GL_ARRAY_BUFFER: return 0;
    case GL_ELEMENT_ARRAY_BUFFER: return 1;
    case GL_UNIFORM_BUFFER: return 2;
    default: return -1;
  }
}
MemoryBuffer *MemFindBuffer(UInt name) {
  for (MemoryBuffer &b : MemState->buffers)
    if (b.name == name) return &b;
  return nullptr;
}
MemoryBuffer *MemBound(GLenum target) {
  Int slot = MemBindingSlot(target);
  return slot >= 0 ? MemFindBuffer(MemState->bound[slot]) : nullptr;
}

void APIENTRY MemGenNames(GLsizei n, GLuint *names) {
  for (GLsizei i = 0; i < n; i++) names[i] = ++MemState->next_name;
}
void APIENTRY MemGenBuffers(GLsizei n, GLuint *names) {
  MemGenNames(n, names);
  for (GLsizei i = 0; i < n; i++) MemState->buffers.New().name = names[i];
}
// Names that are not listed, 0 among them, are passed over. A binding keeps the deleted name, for
// which MemFindBuffer then gives null.
void APIENTRY MemDeleteBuffers(GLsizei n, const GLuint *names) {
  for (GLsizei i = 0; i < n; i++)
    for (Int j = 0; j < MemState->buffers.elms(); j++)
      if (MemState->buffers[j].name == names[i]) {
        MemState->buffers.remove(j);
        break;
      }
}
GLuint APIENTRY MemCreateObject(GLenum) { return ++MemState->next_name; }
GLuint APIENTRY MemCreateProgram() { return ++MemState->next_name; }
void APIENTRY MemBindBuffer(GLenum target, GLuint name) {
  Int slot = MemBindingSlot(target);
  if (slot >= 0) MemState->bound[slot] = name;
}
void APIENTRY MemBufferData(GLenum target, GLsizeiptr size, const void *data, GLenum) {
  MemoryBuffer *b = MemBound(target);
  // The byte count is kept as an Int, so a larger size is ignored and the old contents stay.
  if (!b || size < 0 || size > 0x7FFFFFFF) return;
  b->bytes.setNumZero(Int(size));
  if (data) b->bytes.copyFrom(data);
}
void APIENTRY MemBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void *data) {
  MemoryBuffer *b = MemBound(target);
  if (b && offset >= 0 && size >= 0 && offset + size <= b->bytes.elms()) std::memcpy(b->bytes.data() + offset, data, size_t(size));
}
// Points straight into the buffer's bytes, so what the caller writes is there at once and
// unmapping has nothing to copy. A range past the end gives null, as a failed map does.
void *APIENTRY MemMapBufferRange(GLenum target, GLintptr offset, GLsizeiptr size, GLbitfield) {
  MemoryBuffer *b = MemBound(target);
  if (!b || offset < 0 || size <= 0 || offset + size > b->bytes.elms()) return nullptr;
  return b->bytes.data() + offset;
}
GLboolean APIENTRY MemUnmapBuffer(GLenum target) { return MemBound(target) ? GL_TRUE : GL_FALSE; }
GLenum APIENTRY MemCheckFramebufferStatus(GLenum) { return GL_FRAMEBUFFER_COMPLETE; }
// Shaders compile and programs link; their logs are empty.
void APIENTRY MemGetStatus(GLuint, GLenum pname, GLint *value) {
  *value = pname == GL_COMPILE_STATUS || pname == GL_LINK_STATUS ? GL_TRUE : 0;
}
// Callers need just a handle that is not null; this address serves for every fence, and nothing is
// allocated that would have to be freed. Waiting on it reports it as signalled already.
GLsync APIENTRY MemFenceSync(GLenum, GLbitfield) { return reinterpret_cast<GLsync>(&MemState->next_name); }
GLenum APIENTRY MemClientWaitSync(GLsync, GLbitfield, GLuint64) { return GL_ALREADY_SIGNALED; }
const GLubyte *APIENTRY MemGetString(GLenum name) {
  CChar8 *text = name == GL_VERSION ? "3.3 (Core Profile) Memory" : name == GL_RENDERER ? "Memory" : "";
  return reinterpret_cast<const GLubyte *>(text);
}

void APIENTRY MemEnableAttrib(GLuint index) {
  if (index < 16) MemState->attribs[index].enabled = true;
}
void APIENTRY MemDisableAttrib(GLuint index) {
  if (index < 16) MemState->attribs[index].enabled = false;
}
void APIENTRY MemAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *offset) {
  if (index >= 16) return;
  MemoryAttrib &a = MemState->attribs[index];
  // Takes the array buffer bound now, as GL does, so later binds do not change the attribute.
  // enabled is carried over because it is set by separate calls.
  a = MemoryAttrib{a.enabled, MemState->bound[0], size, type, normalized, stride, Long(reinterpret_cast<uintptr_t>(offset))};
}
// The value vertex v gives attribute a (zeros when it lies outside its buffer).
Vec4 MemAttribValue(const MemoryAttrib &a, Int v) {
  // Components the attribute lacks keep GL's defaults: size 2 gives (x, y, 0, 1).
  Flt c[4] = {0, 0, 0, 1};
  // Types other than float and half float are read as unsigned bytes.
  Int bytes = a.type == GL_FLOAT ? 4 : a.type == GL_HALF_FLOAT ? 2 : 1;
  MemoryBuffer *b = MemFindBuffer(a.buffer);
  // Offset 12, stride 20 and vertex 3 give byte 72; four byte components then need a buffer of at
  // least 76 bytes.
  Long at = a.offset + Long(v) * a.stride;
  if (!b || v < 0 || at < 0 || at + Long(bytes) * a.size > b->bytes.elms()) return Vec4(0, 0, 0, 0);
  const Byte *p = b->bytes.data() + at;
  for (Int i = 0; i < a.size && i < 4; i++, p += bytes) {
    if (a.type == GL_FLOAT) {
      std::memcpy(&c[i], p, 4);
    } else if (a.type == GL_HALF_FLOAT) {
      Half h;
      std::memcpy(&h, p, 2);
      c[i] = F32From16(h);
    } else {
      // Normalized maps 0..255 to 0..1, so 255 gives 1; otherwise 255 stays 255.
      c[i] = a.normalized ? *p / 255.0f : Flt(*p);
    }
  }
  return Vec4(c[0], c[1], c[2], c[3]);
}
// Works out the attribute values at the time of the draw, so later changes to the buffers do not
// alter the record. first is the first vertex, or the base added to each index when indices are
// given.
void MemRecordDraw(GLenum mode, const Int *indices, GLsizei count, Int first) {
  MemoryDraw &d = MemState->draws.New();
  d.mode = mode;
  d.elementBuffer = indices ? MemState->bound[1] : 0;
  d.vertices = count;
  // Size 0 marks a disabled attribute; its values below stay zero.
  for (Int l = 0; l < 16; l++) d.sizes[l] = MemState->attribs[l].enabled ? Byte(MemState->attribs[l].size) : 0;
  // Sixteen values per vertex: attribute 3 of vertex 2 is at 2 * 16 + 3 = 35.
  d.values.setNumZero(Int(count) * 16);
  for (Int i = 0; i < count; i++) {
    // Index 5 with base 100 reads vertex 105; without indices, first 100 and i 5 do the same.
    Int v = indices ? indices[i] + first : first + i;
    for (Int l = 0; l < 16; l++)
      if (MemState->attribs[l].enabled) d.values[i * 16 + l] = MemAttribValue(MemState->attribs[l], v);
  }
  // Runs inside the draw call, before MemDrawIndexed adds the index offset to the record.
  if (MemState->watch) MemState->watch(d, MemState->watch_user);
}
void APIENTRY MemDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (count > 0) MemRecordDraw(mode, nullptr, count, first);
}
// The indexed draw; false (nothing recorded) when the indices lie outside the bound buffer.
MemoryDraw *MemDrawIndexed(GLenum mode, GLsizei count, GLenum type, const void *offset, GLint base) {
  MemoryBuffer *b = MemBound(GL_ELEMENT_ARRAY_BUFFER);
  // Types other than unsigned short are read as 4-byte indices.
  Int size = type == GL_UNSIGNED_SHORT ? 2 : 4;
  Long start = Long(reinterpret_cast<uintptr_t>(offset));
  // Six short indices from byte 8 need 8 + 12 = 20 bytes in the buffer.
  if (!b || count <= 0 || start + Long(count) * size > b->bytes.elms()) return nullptr;
  Memc<Int> indices;
  indices.setNumZero(count);
  for (Int i = 0; i < count; i++) {
    // Starts at zero because a short index fills just the low two bytes on a little-endian
    // machine.
    UInt index = 0;
    std::memcpy(&index, b->bytes.data() + start + Long(i) * size, size_t(size));
    indices[i] = Int(index);
  }
  MemRecordDraw(mode, indices.data(), count, base);
  // MemRecordDraw has just added this draw, so it is the last one.
  MemoryDraw &d = MemState->draws.last();
  d.indexOffset = start;
  return &d;
}
void APIENTRY MemDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void *offset, GLint base) {
  MemDrawIndexed(mode, count, type, offset, base);
}
// Has no base vertex, so 0 is passed. The range is recorded as given and not compared with the
// indices.
void APIENTRY MemDrawRangeElements(GLenum mode, GLuint first, GLuint end, GLsizei count, GLenum type, const void *offset) {
  if (MemoryDraw *d = MemDrawIndexed(mode, count, type, offset, 0)) {
    d->rangeStart = first;
    d->rangeEnd = end;
  }
}

GlCalls MakeMemActingTable() {
  GlCalls calls;
// Fills every entry first, so that functions without an acting version can still be called; the
// assignments that follow must come after it.
#define XN_GL_ZERO(type, name) calls.name = GlEntryOf<type>::Zero;
  XN_GL_FUNCTIONS(XN_GL_ZERO, XN_GL_ZERO)
#undef XN_GL_ZERO
  calls.GenBuffers = MemGenBuffers;
  calls.DeleteBuffers = MemDeleteBuffers;
  // These objects keep no contents here and need nothing but distinct names.
  calls.GenTextures = calls.GenFramebuffers = calls.GenSamplers = calls.GenVertexArrays = MemGenNames;
  calls.CreateShader = MemCreateObject;
  calls.CreateProgram = MemCreateProgram;
  calls.BindBuffer = MemBindBuffer;
  calls.BufferData = MemBufferData;
  calls.BufferSubData = MemBufferSubData;
  calls.MapBufferRange = MemMapBufferRange;
  calls.UnmapBuffer = MemUnmapBuffer;
  calls.CheckFramebufferStatus = MemCheckFramebufferStatus;
  calls.EnableVertexAttribArray = MemEnableAttrib;
  calls.DisableVertexAttribArray = MemDisableAttrib;
  calls.VertexAttribPointer = MemAttribPointer;
  calls.DrawArrays = MemDrawArrays;
  calls.DrawElementsBaseVertex = MemDrawElementsBaseVertex;
  calls.DrawRangeElements = MemDrawRangeElements;
  calls.GetShaderiv = calls.GetProgramiv = MemGetStatus;
  calls.FenceSync = MemFenceSync;
  calls.ClientWaitSync = MemClientWaitSync;
  calls.GetString = MemGetString;
  return calls;
}
const GlCalls MemActingTable = MakeMemActingTable();

void MemRecordCall(Int index) { MemState->calls.add(GL_FUNCTION(index)); }
// A function rather than the table itself, because GlForwardingTable takes it as a template
// argument.
const GlCalls &MemActing() { return MemActingTable; }

const GlCalls MemRecordingTable = GlForwardingTable<MemRecordCall, MemActing>();
}  // namespace

// Fixed values, so results do not depend on the machine. debugOutput stays false and maxAnisotropy
// 1, their defaults.
GlCaps MemoryGl::Caps() {
  GlCaps caps;
  caps.major = 3;
  caps.minor = 3;
  caps.s3tc = true;
  caps.maxTexSize = 16384;
  caps.maxSamples = 8;
  caps.maxDrawBuffers = 8;
  caps.renderer = "Memory";
  return caps;
}

MemoryGl::MemoryGl() {
  // A second device would replace the MemState that the first still uses.
  if (MemState) ErrorExit(u"Only one memory device at a time");
  MemState = new MemoryState;
  previous_caps_ = GlDev.caps;
  GlDev.caps = Caps();
  previous_ = GlUse(&MemRecordingTable);
  // The bindings and the unit are read before bindingsKnown and GlTextureUnitKnown overwrite them
  // below.
  previous_draw_ = GlDev.framebuffers.drawBound();
  previous_read_ = GlDev.framebuffers.readBound();
  previous_unit_ = GlTextureUnitActive();
  GlDev.framebuffers.bindingsKnown();
  GlTextureUnitKnown(0);
  GlThreadSet();
  SyncLocker lock(D.lock);
  // Names queued for the previous context are set aside; otherwise GlDeleteQueued would pass them
  // to the memory table and they would be lost to their own context.
  previous_dead_ = GlDev.uploads.dead;
  GlDev.uploads.dead.clear();
}

MemoryGl::~MemoryGl() {
  {
    SyncLocker lock(D.lock);
    // Names queued while the device was in use belong to its table, so they are deleted before the
    // previous table returns. GlDeleteQueued takes D.lock again, so this relies on a lock that one
    // thread may take twice.
    GlDeleteQueued();
    GlDev.uploads.dead = previous_dead_;
  }
  GlUse(previous_);
  // The previous context's bindings, which the memory device's calls never reached.
  GlDev.framebuffers.bindingsKnown(previous_draw_, previous_read_);
  GlTextureUnitKnown(previous_unit_);
  GlDev.caps = previous_caps_;
  // Comes after GlUse has put the previous table back, since the memory table's functions need
  // MemState.
  delete MemState;
  MemState = nullptr;
}

const Memc<GL_FUNCTION> &MemoryGl::calls() const { return MemState->calls; }
// Draws go with the calls; buffers, bindings and attributes stay, so a test can set up first and
// then record from an empty list.
void MemoryGl::clearCalls() {
  MemState->calls.clear();
  MemState->draws.clear();
}
const Memc<MemoryDraw> &MemoryGl::draws() const { return MemState->draws; }
void MemoryGl::watchDraws(void (*watch)(const MemoryDraw &draw, Ptr user), Ptr user) {
  MemState->watch = watch;
  MemState->watch_user = user;
}
// Null for a name that was not generated here or has been deleted.
const Memc<Byte> *MemoryGl::buffer(UInt name) const {
  MemoryBuffer *b = MemFindBuffer(name);
  return b ? &b->bytes : nullptr;
}
Int MemoryGl::buffers() const { return MemState->buffers.elms(); }
}  // namespace XN
