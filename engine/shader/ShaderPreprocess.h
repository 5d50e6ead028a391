#pragma once
// The shader compiler's preprocessor: it resolves includes (shader/ShaderInclude.h) and the
// conditional directives (#if, #ifdef, #ifndef, #elif, #else, #endif; #if expressions of
// integers, defined, object-like macros and the C operators), so that what a technique's stage
// reads can be found by a scan of the text. Comments are removed and continued lines joined.
// #define and #undef are recorded (for later #if) and kept in the output, where the GLSL
// compiler expands them; other directives (#extension, #pragma ...) are kept as well. An
// active #error fails.
//
// Failure: false with "file(line): message" in error for a missing include, a malformed or
// unbalanced conditional, includes nested more than 64 deep, or #error. Any thread.
#include <string>
#include <vector>

#include "string/Str.h"

namespace XN {
class ShaderInclude;

struct ShaderDefine {
  std::string name, value;
};

// Preprocesses text, the top-level source called name, with the defines set before its first
// line; the output goes to out.
Bool ShaderPreprocess(const std::string &text, const Str &name, ShaderInclude &includes, const std::vector<ShaderDefine> &defines, std::string &out,
                      std::string &error);
}  // namespace XN
