// Dither adds noise of half a step of 8 bits to a colour before a low-precision target rounds
// it, so that smooth high-precision gradients do not band. Pixel stages; included once.
#ifndef DITHER_NOISE
#define DITHER_NOISE
#ifdef PS
vec3 Dither(vec3 c) { return c + (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0; }
#endif
#endif
