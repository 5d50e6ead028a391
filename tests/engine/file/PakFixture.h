#pragma once
// Archives for the tests, written field by field by this helper alone (not by Pak::saveHeader):
// a list of paths with their bytes becomes a tree (folders made for the components on the way,
// every level sorted by the engine's case-insensitive Compare, roots first, each folder's
// children together), then the header of a chosen version and the data area.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "hash/Cipher.h"
#include "string/TextCompare.h"

namespace XNTest {
struct PakItem {
  std::string path;
  Bytes stored;             // the bytes in the data area
  XN::Byte flags = 0;       // PAK_FILE_ bits; folders on the way get PAK_FILE_FOLDER
  XN::UInt data_size = ~0u;  // the data size when it differs from the stored size (compressed)
};

struct PakFixture {
  // Options of the written form.
  int version = 3;
  XN::Byte magic_last = 0;  // the byte after "PAK"
  XN::UInt data_base = 1000;  // version 0: positions are data offsets plus this
  XN::Cipher *cipher = nullptr;  // header as one stream; each entry's bytes from offset 0

  struct Node {
    std::u16string name;
    XN::Byte flags = 0;
    int parent = -1, first_child = 0, children_num = 0;
    XN::ULong data_offset = 0;
    XN::UInt size = 0, stored_size = 0;
    Bytes stored;
    std::vector<int> kids;  // while building
  };
  std::vector<Node> nodes;  // in table order after layout
  int root_count = 0;

  static std::u16string Wide(const std::string &s) { return std::u16string(s.begin(), s.end()); }

  Bytes write(const std::vector<PakItem> &items) {
    // Build a tree of components.
    std::vector<Node> tree(1);  // node 0: the invisible root
    for (const PakItem &item : items) {
      int at = 0;
      size_t start = 0;
      for (;;) {
        size_t end = item.path.find('/', start);
        std::u16string part = Wide(item.path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        int found = -1;
        for (int k : tree[at].kids)
          if (tree[k].name == part) found = k;
        if (found < 0) {
          found = int(tree.size());
          tree.push_back({});
          tree.back().name = part;
          tree.back().flags = XN::Byte(end == std::string::npos ? 0 : 4);
          tree[at].kids.push_back(found);
        }
        at = found;
        if (end == std::string::npos) break;
        start = end + 1;
      }
      tree[at].flags = item.flags | (tree[at].flags & 4 && item.stored.empty() ? 4 : 0);
      tree[at].stored = item.stored;
      tree[at].stored_size = XN::UInt(item.stored.size());
      tree[at].size = item.data_size == ~0u ? tree[at].stored_size : item.data_size;
    }
    // Lay the levels out breadth first, each sorted.
    auto sorted = [&](std::vector<int> kids) {
      std::sort(kids.begin(), kids.end(), [&](int a, int b) {
        return XN::Compare(reinterpret_cast<const XN::Char *>(tree[a].name.c_str()), reinterpret_cast<const XN::Char *>(tree[b].name.c_str())) < 0;
      });
      return kids;
    };
    nodes.clear();
    std::vector<int> order = sorted(tree[0].kids), table_of(tree.size(), -1);
    root_count = int(order.size());
    for (size_t i = 0; i < order.size(); i++) {
      table_of[order[i]] = int(i);
      std::vector<int> kids = sorted(tree[order[i]].kids);
      for (int k : kids) order.push_back(k);
    }
    XN::ULong data = 0;
    for (size_t i = 0; i < order.size(); i++) {
      Node n = tree[order[i]];
      n.parent = -1;
      n.data_offset = n.stored.empty() ? 0 : data;
      data += n.stored.size();
      nodes.push_back(n);
    }
    for (size_t i = 0; i < order.size(); i++) {
      const Node &t = tree[order[i]];
      if (t.kids.empty()) continue;
      std::vector<int> kids = sorted(t.kids);
      nodes[i].first_child = table_of[kids[0]];
      nodes[i].children_num = int(kids.size());
      for (int k : kids) nodes[size_t(table_of[k])].parent = int(i);
    }
    return bytes();
  }

  // The archive of the laid-out nodes (call again after changing nodes by hand).
  Bytes bytes() const {
    Bytes out = {'P', 'A', 'K', magic_last, XN::Byte(version)};
    std::u16string names;
    std::vector<XN::UInt> name_at;
    for (const Node &n : nodes) {
      name_at.push_back(XN::UInt(names.size()));
      names += n.name;
      names += u'\0';
    }
    auto u32 = [&](XN::UInt v) { for (int i = 0; i < 4; i++) out.push_back(XN::Byte(v >> (8 * i))); };
    auto u64 = [&](XN::ULong v) { u32(XN::UInt(v)), u32(XN::UInt(v >> 32)); };
    auto put_names = [&] {
      u32(XN::UInt(names.size()));
      for (char16_t c : names) out.push_back(XN::Byte(c)), out.push_back(XN::Byte(c >> 8));
    };
    u32(XN::UInt(root_count));
    if (version <= 1) u32(XN::UInt(nodes.size()));
    if (version == 0) u32(data_base), u32(0xDEADBEEF);
    put_names();
    if (version >= 2) u32(XN::UInt(nodes.size()));
    for (size_t i = 0; i < nodes.size(); i++) {
      const Node &n = nodes[i];
      XN::Byte time[5] = {XN::Byte(i % 60), 30, 12, XN::Byte(1 + i % 28), 6};
      if (version >= 1) {
        out.push_back(n.flags);
        if (version <= 2) out.insert(out.end(), 3, 0);
      }
      u32(name_at[i]), u32(XN::UInt(n.parent)), u32(XN::UInt(n.first_child)), u32(XN::UInt(n.children_num));
      if (version == 0) {
        u32(XN::UInt(n.data_offset) + data_base), u32(n.size);
      } else {
        u64(n.data_offset);
        if (version == 1) u32(n.size), u32(0x11111111);
        else u32(n.size), u32(n.stored_size), u32(version == 3 ? 0x12345678u + XN::UInt(i) : 0x22222222u);
      }
      out.insert(out.end(), time, time + 5);
      out.insert(out.end(), 3, 0);
      u32(XN::UInt(2000 + i));
    }
    if (cipher) cipher->encrypt(out.data(), out.data(), XN::Int(out.size()), 0);
    for (const Node &n : nodes) {
      Bytes stored = n.stored;
      if (cipher) cipher->encrypt(stored.data(), stored.data(), XN::Int(stored.size()), 0);
      out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
  }
};
}  // namespace XNTest
