#pragma once
// Node<T>: a T followed by the Memx of its child nodes, so a whole tree of records (the elements
// of a menu and of its sub-menus) is written as nested nodes. Children keep their addresses
// while siblings are added; a node owns its children and destroys them with itself.
#include "memory/Memx.h"

namespace XN {
template <typename T> struct Node : T {
  Memx<Node> children{8};

  // Appends a child node (a default T) and returns it.
  Node &New() { return children.New(); }
};
}  // namespace XN
