// The per-sample forms of the sky and the global fog of "Main" (PER_SAMPLE defined; included by
// Main.glsl before SkyFog.glsl, whose sceneDepth reads this). Over a multi-sampled scene the
// pixels that the depth finish marked as edges (stencil 64) run once per sample, each with the
// view depth of its own sample of the multi-sampled depth "DepthMS"; the other pixels read the
// one-sample linear depth, which holds sample 0.
#if defined(PS) && defined(PER_SAMPLE)
float sampleViewDepth() {
  float d = texelFetch(DepthMS, ivec2(gl_FragCoord.xy), gl_SampleID).r;
  // A perspective projection takes w from the view depth (MatrixProj[3].z 1), an orthographic
  // one keeps it 1.
  return MatrixProj[3].z != 0.0 ? MatrixProj[2].w / (d - MatrixProj[2].z) : (d - MatrixProj[2].w) / MatrixProj[2].z;
}
#endif
