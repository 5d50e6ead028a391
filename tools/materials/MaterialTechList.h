#pragma once
// The technique names the programs can request from the material shader files, found by running
// the engine's own choice (mesh/DefaultShader.h, shader/ShaderSets.h) over every input they can
// give it: the heightmap parts (position and normals, with or without vertex colours, one
// material or two and three blended by vertex weights, with and without the tangents and first
// texture coordinates a heightmap value adds) and skinned parts of one material in the same
// formats with bone weights, at the most detailed level and below it, with
// both values of the high-technique switch; their materials' image combinations (base, normal,
// detail, macro, reflection and light images, each there or not, with flat, normal and high bump
// heights and with and without ambient light); every value of the display settings that feed the
// choice and both values of the renderer's defaultShaderFlag and of each pipeline type; and the
// renderer's own requests (slot 1 with position only, slot 10 with position and with position
// and bone weights).
//
// Inputs that give the same levels (MaterialTexLevel, MaterialBumpLevel and the usable-map tests
// under every setting) are tried once. The settings that only clear a map (detail, reflection
// and macro modes) give what materials without that map give, so only their "on" values run.
//
// Used by the shader tool (the manifests of the material files) and by the test that checks the
// built files. Pure; any thread; no display needed.
#include <map>
#include <set>
#include <string>

namespace XN {
// file name ("Simple", "Forward" ...) -> technique names (looked up by any text form).
using MaterialTechNames = std::map<std::string, std::set<std::string, std::less<>>>;
MaterialTechNames MaterialTechsReachable();
}  // namespace XN
