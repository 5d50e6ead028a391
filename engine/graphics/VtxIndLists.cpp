/*
 * Builds the constant data the layer draws with: the six shared index lists and the vertex
 * declarations. VtxIndCreateDecls fills VtxInd::decls and declXYZW from the element tables below,
 * whose byte offsets have to agree with the vertex records written by the primitives.
 * VtxIndCreateLists fills the index buffers through MakeIndexList, either by copying a constant
 * list or by computing the indices in place, and VtxIndDeleteLists deletes them again.
 */
#include "services/ErrorExit.h"
#include "image/LockMode.h"
#include "graphics/VtxInd.h"
#include "string/Str.h"

namespace XN {
IndexBuffer QuadIndexes, FrameIndexes, Grid3x3Indexes, Grid3x3SplitIndexes, RingIndexes, RingFilledIndexes;

namespace {
// Outer corners 0-3 and inner corners 4-7, one pair of triangles for a side. The last side,
// between corners 2 and 3, uses 8 and 9 where RingFilledList uses 2 and 6, so the two ends of the
// frame meeting at that corner can carry different vertex data.
constexpr UShort FrameList[24] = {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 3, 0, 7, 0, 4, 7, 8, 3, 9, 3, 7, 9};
// The middle row of cells has its own inner vertices: the top row ends on 4, 5, 6, 7 while the
// middle row starts on 4, 8, 9, 7, and the middle row ends on 10, 11, 12, 13 while the bottom row
// starts on 10, 14, 15, 13. Four doubled vertices added to the 16 of the plain grid make 20.
constexpr UShort Grid3x3SplitList[54] = {0,  1,  4,  1,  5,  4,  1,  2,  5,  2,  6,  5,  2,  3,  6,  3,  7,  6,
                                         10, 14, 16, 14, 17, 16, 14, 15, 17, 15, 18, 17, 15, 13, 18, 13, 19, 18,
                                         4,  8,  10, 8,  11, 10, 9,  7,  12, 7,  13, 12, 8,  9,  11, 9,  12, 11};
// The ring comes first and the inner rectangle's six indices last, so RingIndexes is made from the
// first 24 entries of this same list.
constexpr UShort RingFilledList[30] = {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6, 3, 0, 7, 0, 4, 7, 4, 5, 6, 6, 7, 4};

// The list ib of count 16-bit indices, written by fill; stops the program when it cannot be made.
template <typename Fill> void MakeIndexList(IndexBuffer &ib, Int count, Fill fill) {
  // A failed create and a failed lock both end as null data and stop the program, so fill gets a
  // valid pointer. It must write exactly count indices, as nothing else initialises the buffer.
  UShort *data = ib.create(count, true, false) ? reinterpret_cast<UShort *>(ib.lock(LOCK_WRITE)) : nullptr;
  if (!data) ErrorExit("Can't create Index Buffer");
  fill(data);
  ib.unlock();
}
void CopyIndexList(IndexBuffer &ib, const UShort *list, Int count) {
  MakeIndexList(ib, count, [&](UShort *data) { std::copy(list, list + count, data); });
}

// A 4-vertex-per-row grid cell as two triangles from its top-left vertex a.
void GridCell(UShort *&out, UShort a) {
  // Vertex a + 4 lies directly below a. Cell 5 gives 5, 6, 9 and 6, 10, 9, both triangles turning
  // the same way. out moves on by six so that calls can follow one another.
  const UShort cell[6] = {a, UShort(a + 1), UShort(a + 4), UShort(a + 1), UShort(a + 5), UShort(a + 4)};
  out = std::copy(cell, cell + 6, out);
}

// Each element is type, usage, usage index and byte offset. An offset is the sum of the sizes
// before it: in DeclPos2TexCol two 8-byte pairs put the colour at 16. The vertex colour has usage
// index 1; index 0 occurs in DeclFull alone.
const VtxElement DeclPos2[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}};
const VtxElement DeclPos2Col[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}, {DECL_UBYTE4N, USAGE_COLOR, 1, 8}};
const VtxElement DeclPos2Tex[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 8}};
const VtxElement DeclPos2TexCol[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 8}, {DECL_UBYTE4N, USAGE_COLOR, 1, 16}};
const VtxElement DeclPos2Mask[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 8}, {DECL_FLOAT2, USAGE_TEXCOORD, 1, 16}};
const VtxElement DeclPos2Font[] = {{DECL_FLOAT2, USAGE_POSITION, 0, 0}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 8}, {DECL_FLOAT1, USAGE_PSIZE, 0, 16}};
const VtxElement DeclPos3[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}};
const VtxElement DeclPos3Col[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_UBYTE4N, USAGE_COLOR, 1, 12}};
const VtxElement DeclPos3Tex[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 12}};
const VtxElement DeclPos3TexCol[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 12}, {DECL_UBYTE4N, USAGE_COLOR, 1, 20}};
const VtxElement DeclBilb[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT16_4, USAGE_TANGENT, 0, 12}, {DECL_UBYTE4N, USAGE_TEXCOORD, 0, 20},
                           {DECL_FLOAT1, USAGE_PSIZE, 0, 24}, {DECL_UBYTE4N, USAGE_COLOR, 1, 28}};
const VtxElement DeclBilbFrame[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT16_4, USAGE_TANGENT, 0, 12}, {DECL_UBYTE4N, USAGE_TEXCOORD, 0, 20},
                                {DECL_FLOAT1, USAGE_PSIZE, 0, 24}, {DECL_UBYTE4N, USAGE_COLOR, 1, 28}, {DECL_FLOAT1, USAGE_TEXCOORD, 1, 32}};
const VtxElement DeclPos3Nrm[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT3, USAGE_NORMAL, 0, 12}};
const VtxElement DeclSimple[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT3, USAGE_NORMAL, 0, 12}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 24},
                             {DECL_UBYTE4N, USAGE_COLOR, 1, 32}};
const VtxElement DeclTan[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT3, USAGE_NORMAL, 0, 12}, {DECL_FLOAT4, USAGE_TANGENT, 0, 24},
                          {DECL_FLOAT2, USAGE_TEXCOORD, 0, 40}, {DECL_UBYTE4N, USAGE_COLOR, 1, 48}};
const VtxElement DeclPosNrmTex[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0}, {DECL_FLOAT3, USAGE_NORMAL, 0, 12}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 24}};
const VtxElement DeclFull[] = {{DECL_FLOAT3, USAGE_POSITION, 0, 0},     {DECL_FLOAT3, USAGE_POSITION, 1, 12},  {DECL_FLOAT3, USAGE_NORMAL, 0, 24},
                           {DECL_FLOAT4, USAGE_TANGENT, 0, 36},      {DECL_FLOAT2, USAGE_TEXCOORD, 0, 52},  {DECL_FLOAT2, USAGE_TEXCOORD, 1, 60},
                           {DECL_FLOAT2, USAGE_TEXCOORD, 2, 68},     {DECL_UBYTE4N, USAGE_COLOR, 1, 76},    {DECL_UBYTE4N, USAGE_COLOR, 0, 80},
                           {DECL_UBYTE4, USAGE_BLENDINDICES, 0, 84}, {DECL_UBYTE4N, USAGE_BLENDWEIGHT, 0, 88}, {DECL_FLOAT1, USAGE_PSIZE, 0, 92}};
const VtxElement DeclXYZW[] = {{DECL_FLOAT4, USAGE_POSITION, 0, 0}, {DECL_FLOAT2, USAGE_TEXCOORD, 0, 16}, {DECL_FLOAT2, USAGE_TEXCOORD, 1, 24},
                           {DECL_FLOAT2, USAGE_TEXCOORD, 2, 32}};
template <Int N> void MakeDecl(VtxDecl &decl, const VtxElement (&elements)[N]) { decl.create(elements, N); }
}  // namespace

void VtxIndCreateDecls() {
  // Types 1 to 15 lie at type - 1, from VTX_2D_FLAT at 0 to VTX_3D_TAN at 14. That rule stops
  // there: entry 15 is a position, normal and texture layout, and the 96-byte layout of VTX_FULL
  // (16) is entry 16.
  VtxDecl *d = VtxInd::decls;
  MakeDecl(d[0], DeclPos2), MakeDecl(d[1], DeclPos2Col), MakeDecl(d[2], DeclPos2Tex), MakeDecl(d[3], DeclPos2TexCol), MakeDecl(d[4], DeclPos2Mask);
  MakeDecl(d[5], DeclPos2Font), MakeDecl(d[6], DeclPos3), MakeDecl(d[7], DeclPos3Col), MakeDecl(d[8], DeclPos3Tex), MakeDecl(d[9], DeclPos3TexCol);
  MakeDecl(d[10], DeclBilb), MakeDecl(d[11], DeclBilbFrame), MakeDecl(d[12], DeclPos3Nrm), MakeDecl(d[13], DeclSimple), MakeDecl(d[14], DeclTan);
  MakeDecl(d[15], DeclPosNrmTex), MakeDecl(d[16], DeclFull), MakeDecl(VtxInd::declXYZW, DeclXYZW);
}

void VtxIndCreateLists() {
  // 16384 quads is the most that 16-bit indices can reach: the last quad starts at vertex 65532
  // and its highest index is 65535.
  MakeIndexList(QuadIndexes, 16384 * 6, [](UShort *out) {
    for (Int q = 0; q < 16384; q++) {
      UShort v = UShort(q * 4);
      const UShort quad[6] = {v, UShort(v + 1), UShort(v + 3), UShort(v + 3), UShort(v + 1), UShort(v + 2)};
      out = std::copy(quad, quad + 6, out);
    }
  });
  CopyIndexList(FrameIndexes, FrameList, 24);
  MakeIndexList(Grid3x3Indexes, 54, [](UShort *out) {
    // Top row, bottom row, middle left, middle right, then the centre cell 5, so a draw of the
    // first 48 indices leaves the centre out.
    for (UShort a : {0, 1, 2, 8, 9, 10, 4, 6, 5}) GridCell(out, a);
  });
  CopyIndexList(Grid3x3SplitIndexes, Grid3x3SplitList, 54);
  CopyIndexList(RingIndexes, RingFilledList, 24);
  CopyIndexList(RingFilledIndexes, RingFilledList, 30);
}

void VtxIndDeleteLists() {
  for (IndexBuffer *ib : {&QuadIndexes, &FrameIndexes, &Grid3x3Indexes, &Grid3x3SplitIndexes, &RingIndexes, &RingFilledIndexes}) ib->del();
}
}  // namespace XN
