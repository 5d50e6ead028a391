#pragma once
// The binding of one animation to the bones of one skeleton. A skeleton keeps its bindings in a
// list (Skeleton::skelAnims) so that each animation binds to it once; the bindings are made on
// demand by animation sampling, which does not make any yet, so the list stays empty.
namespace XN {
struct SkelAnim {};
}  // namespace XN
