// The deferred normal target's encoding: a view-space unit normal into 0..1 per channel. Included
// once by the files that write the normal target.
#ifndef NORMAL_ENCODING
#define NORMAL_ENCODING
vec3 EncodeNormal(vec3 n) { return n * 0.5 + 0.5; }
#endif
