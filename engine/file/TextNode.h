#pragma once
// A node of the engine's text-data tree: its name (empty for an unnamed list item), its value
// and its child nodes in order. The nodes own their children. The text-data readers and writers
// build on it; text forms of values append nodes to a list of them. Not shared between threads.
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "string/Str.h"

namespace XN {
struct TextNode {
  Str name, value;
  Memc<TextNode> nodes;
};
}  // namespace XN
