// Object space to view space for the vertex stages of meshes: through the object matrix
// "MatrixOC[0]", or, with SKIN not 0 and "VtxSkinning" on, through the bone matrices weighted by
// the vertex's bones and weights (whose attributes are declared here). Included by a vertex
// stage after Params.h.
#if SKIN
layout(location = ATTR_BLENDINDICES) in vec4 vtxBone;
layout(location = ATTR_BLENDWEIGHT) in vec4 vtxWeight;
#endif

vec3 toView(vec4 v) {
#if SKIN
  if (VtxSkinning > 0.0)
    return (v * MatrixOC[int(vtxBone.x)]) * vtxWeight.x + (v * MatrixOC[int(vtxBone.y)]) * vtxWeight.y +
           (v * MatrixOC[int(vtxBone.z)]) * vtxWeight.z + (v * MatrixOC[int(vtxBone.w)]) * vtxWeight.w;
#endif
  return v * MatrixOC[0];
}
