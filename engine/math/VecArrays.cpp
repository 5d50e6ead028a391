#include "math/VecArrays.h"

#include <utility>

namespace XN {
void NegateZ(Vec *v, Int num) {
  EachElement(v, num, [](Vec &e) { e.z = -e.z; });
}

void ReverseOrder(VecI2 *v, Int num) {
  EachElement(v, num, [](VecI2 &e) { std::swap(e.x, e.y); });
}
void ReverseOrder(VecI *v, Int num) {
  EachElement(v, num, [](VecI &e) { std::swap(e.x, e.z); });
}
void ReverseOrder(VecI4 *v, Int num) {
  EachElement(v, num, [](VecI4 &e) {
    std::swap(e.x, e.w);
    std::swap(e.y, e.z);
  });
}

void ChangeHandedness(Vec *v, Int num) {
  EachElement(v, num, [](Vec &e) { e = Vec(-e.x, e.z, -e.y); });
}
}  // namespace XN
