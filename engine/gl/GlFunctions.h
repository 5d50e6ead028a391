#pragma once
// The one list of every GL entry point the engine calls: XN_GL_FUNCTIONS(REQ, OPT) expands
// REQ(type, Name) for the functions a GL 3.3 core context must have and OPT(type, Name) for
// those that may be missing (they get a stub that does nothing and returns zero, and the
// capability they serve is off; the version check decides whether that is fatal). The table
// (GlCalls.h), its loader, the counting table and the memory table are all generated from it.
// Name is the entry point without its "gl" prefix. Only files of engine/gl/ include it.
#include <GL/glcorearb.h>

// clang-format off
#define XN_GL_FUNCTIONS(REQ, OPT)                                            \
  REQ(PFNGLGETSTRINGPROC, GetString)                                         \
  REQ(PFNGLGETSTRINGIPROC, GetStringi)                                       \
  REQ(PFNGLGETINTEGERVPROC, GetIntegerv)                                     \
  REQ(PFNGLGETERRORPROC, GetError)                                           \
  REQ(PFNGLENABLEPROC, Enable)                                               \
  REQ(PFNGLDISABLEPROC, Disable)                                             \
  REQ(PFNGLISENABLEDPROC, IsEnabled)                                         \
  REQ(PFNGLVIEWPORTPROC, Viewport)                                           \
  REQ(PFNGLSCISSORPROC, Scissor)                                             \
  REQ(PFNGLCLEARCOLORPROC, ClearColor)                                       \
  REQ(PFNGLCLEARDEPTHPROC, ClearDepth)                                       \
  REQ(PFNGLCLEARPROC, Clear)                                                 \
  REQ(PFNGLCLEARBUFFERFVPROC, ClearBufferfv)                                 \
  REQ(PFNGLCLEARBUFFERIVPROC, ClearBufferiv)                                 \
  REQ(PFNGLCLEARBUFFERFIPROC, ClearBufferfi)                                 \
  REQ(PFNGLREADPIXELSPROC, ReadPixels)                                       \
  REQ(PFNGLPIXELSTOREIPROC, PixelStorei)                                     \
  REQ(PFNGLFRONTFACEPROC, FrontFace)                                         \
  REQ(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                         \
  REQ(PFNGLBLENDEQUATIONPROC, BlendEquation)                                 \
  REQ(PFNGLBLENDCOLORPROC, BlendColor)                                       \
  REQ(PFNGLCOLORMASKIPROC, ColorMaski)                                       \
  REQ(PFNGLDEPTHMASKPROC, DepthMask)                                         \
  REQ(PFNGLDEPTHFUNCPROC, DepthFunc)                                         \
  REQ(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                 \
  REQ(PFNGLPOLYGONMODEPROC, PolygonMode)                                     \
  REQ(PFNGLSTENCILFUNCSEPARATEPROC, StencilFuncSeparate)                     \
  REQ(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate)                         \
  REQ(PFNGLSTENCILMASKPROC, StencilMask)                                     \
  REQ(PFNGLGETFLOATVPROC, GetFloatv)                                         \
  REQ(PFNGLGETBOOLEANI_VPROC, GetBooleani_v)                                 \
  REQ(PFNGLCULLFACEPROC, CullFace)                                           \
  REQ(PFNGLGENBUFFERSPROC, GenBuffers)                                       \
  REQ(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                 \
  REQ(PFNGLBINDBUFFERPROC, BindBuffer)                                       \
  REQ(PFNGLBUFFERDATAPROC, BufferData)                                       \
  REQ(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                 \
  REQ(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                               \
  REQ(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                     \
  REQ(PFNGLBINDBUFFERBASEPROC, BindBufferBase)                               \
  REQ(PFNGLBINDBUFFERRANGEPROC, BindBufferRange)                             \
  REQ(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                             \
  REQ(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                       \
  REQ(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                             \
  REQ(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)             \
  REQ(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)           \
  REQ(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                     \
  REQ(PFNGLGENTEXTURESPROC, GenTextures)                                     \
  REQ(PFNGLDELETETEXTURESPROC, DeleteTextures)                               \
  REQ(PFNGLBINDTEXTUREPROC, BindTexture)                                     \
  REQ(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                 \
  REQ(PFNGLTEXIMAGE2DPROC, TexImage2D)                                       \
  REQ(PFNGLTEXIMAGE3DPROC, TexImage3D)                                       \
  REQ(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                   \
  REQ(PFNGLCOMPRESSEDTEXIMAGE3DPROC, CompressedTexImage3D)                   \
  REQ(PFNGLTEXIMAGE2DMULTISAMPLEPROC, TexImage2DMultisample)                 \
  REQ(PFNGLTEXPARAMETERIPROC, TexParameteri)                                 \
  REQ(PFNGLTEXPARAMETERIVPROC, TexParameteriv)                               \
  REQ(PFNGLGETTEXIMAGEPROC, GetTexImage)                                     \
  REQ(PFNGLGETCOMPRESSEDTEXIMAGEPROC, GetCompressedTexImage)                 \
  REQ(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                             \
  REQ(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                       \
  REQ(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                             \
  REQ(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                   \
  REQ(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)               \
  REQ(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                     \
  REQ(PFNGLREADBUFFERPROC, ReadBuffer)                                       \
  REQ(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                             \
  REQ(PFNGLGENSAMPLERSPROC, GenSamplers)                                     \
  REQ(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                               \
  REQ(PFNGLBINDSAMPLERPROC, BindSampler)                                     \
  REQ(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                         \
  REQ(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                         \
  REQ(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                       \
  REQ(PFNGLCREATESHADERPROC, CreateShader)                                   \
  REQ(PFNGLSHADERSOURCEPROC, ShaderSource)                                   \
  REQ(PFNGLCOMPILESHADERPROC, CompileShader)                                 \
  REQ(PFNGLGETSHADERIVPROC, GetShaderiv)                                     \
  REQ(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                           \
  REQ(PFNGLDELETESHADERPROC, DeleteShader)                                   \
  REQ(PFNGLCREATEPROGRAMPROC, CreateProgram)                                 \
  REQ(PFNGLATTACHSHADERPROC, AttachShader)                                   \
  REQ(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                       \
  REQ(PFNGLLINKPROGRAMPROC, LinkProgram)                                     \
  REQ(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                   \
  REQ(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                         \
  REQ(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                 \
  REQ(PFNGLUSEPROGRAMPROC, UseProgram)                                       \
  REQ(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                       \
  REQ(PFNGLUNIFORM1IPROC, Uniform1i)                                         \
  REQ(PFNGLUNIFORM3FPROC, Uniform3f)                                         \
  REQ(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex)                   \
  REQ(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding)                     \
  REQ(PFNGLGETACTIVEUNIFORMBLOCKIVPROC, GetActiveUniformBlockiv)             \
  REQ(PFNGLDRAWARRAYSPROC, DrawArrays)                                       \
  REQ(PFNGLDRAWELEMENTSPROC, DrawElements)                                   \
  REQ(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)               \
  REQ(PFNGLDRAWRANGEELEMENTSPROC, DrawRangeElements)                         \
  REQ(PFNGLFENCESYNCPROC, FenceSync)                                         \
  REQ(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                               \
  REQ(PFNGLDELETESYNCPROC, DeleteSync)                                       \
  REQ(PFNGLWAITSYNCPROC, WaitSync)                                           \
  REQ(PFNGLFLUSHPROC, Flush)                                                 \
  REQ(PFNGLFINISHPROC, Finish)                                               \
  OPT(PFNGLCLIPCONTROLPROC, ClipControl)                                     \
  OPT(PFNGLDEBUGMESSAGECALLBACKPROC, DebugMessageCallback)
// clang-format on
