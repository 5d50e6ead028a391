// Pak::create: the sources of an archive, from disk paths or from records built into a tree,
// ordered level by level as the archive's look-ups need them.
#include "file/PakCreator.h"
#include "memory/Memp.h"
#include "platform/PathSplit.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// The node of that name (any letter case), searched from the last: its index, or -1.
Int PakFindNode(const Memc<PakTreeNode *> &list, const Str &name) {
  // A linear scan, since the list stays in the order records arrived and is not sorted here.
  // Callers use the index both to reach the node and to remove it from this list.
  for (Int i = list.elms(); i--;)
    if (!Compare(list[i]->name, name)) return i;
  return -1;
}

// The components of a record's name, empty ones (doubled or outer separators) left out.
void PakSplitName(const Str &name, Memc<Str> &parts) {
  Str part;
  // The loop runs one step past the last character, so the end of the name closes the final
  // component just as a separator would. "a//b/" gives "a" and "b"; a name made only of separators
  // gives no parts.
  for (Int i = 0; i <= name.length(); i++) {
    if (i < name.length() && !PathSeparator(name[i])) {
      part += name[i];
    } else if (part.length()) {
      parts.add(part);
      part.clear();
    }
  }
}

// "." and ".." would make an archive whose header no reader accepts.
Bool PakPartsValid(const Memc<Str> &parts) {
  // An empty name, or one of separators alone, names no node. This check also lets apply use
  // parts.last() without a further test.
  if (!parts.elms()) return false;
  for (const Str &p : parts)
    if (!Compare(p, u".") || !Compare(p, u"..")) return false;
  return true;
}

// Comparing names first gives the level order the look-ups search by. The path only breaks ties,
// which puts items of the same path side by side, as sortUnique needs.
Int PakCompareItems(const PakSourceItem &a, const PakSourceItem &b) {
  if (Int c = ComparePath(a.name, b.name)) return c;
  return ComparePath(a.path, b.path);
}

// The archive name made from the sources: one item X gives "X.pak"; several items whose first
// lies in folder F give "F\<F's base name>.pak"; a drive or no item gives nothing.
Str PakNameFromSources(const Memc<PakSourceItem> &items) {
  if (!items.elms() || items[0].info.type == FILE_KIND_DRIVE) return Str();
  if (items.elms() == 1) return items[0].path + u".pak";
  Str parent = PathParent(items[0].path);
  if (!parent.length()) return Str();
  return Str(parent).tailSlash(true) + PathBaseName(parent) + u".pak";
}
}  // namespace

// The list receives only a pointer; the node itself belongs to nodes_. The folder takes the tree's
// single time stamp, so all folders made for one archive agree.
PakTreeNode &PakTree::newFolder(Memc<PakTreeNode *> &list, const Str &name) {
  PakTreeNode &node = nodes_.New();
  node.name = name;
  node.type = FILE_KIND_FOLDER;
  node.modify_time_utc = now_;
  list.add(&node);
  return node;
}

// Records are applied in list order, so a later one overrides what an earlier one left at the same
// path. False means an unusable name, and the caller then gives up the whole archive.
Bool PakTree::apply(const PakFileData &record) {
  Memc<Str> parts;
  PakSplitName(record.name, parts);
  Memc<PakTreeNode *> *list = &roots_;
  if (record.mode == PAK_DATA_DROP) {
    // A drop walks down without creating folders. A missing folder or node means there is nothing
    // to take out, which counts as success.
    for (Int k = 0; k + 1 < parts.elms(); k++) {
      Int folder = PakFindNode(*list, parts[k]);
      if (folder < 0) return true;
      list = &(*list)[folder]->children;
    }
    Int node = parts.elms() ? PakFindNode(*list, parts.last()) : -1;
    // Unlinking the node hides everything below it too, as its children are reachable only through
    // it. The node stays in nodes_.
    if (node >= 0) list->remove(node, true);
    return true;
  }
  if (!PakPartsValid(parts)) return false;
  // DROP has returned by now, so a mode other than REPLACE is handled as a removal marker from
  // here on.
  Bool replace = record.mode == PAK_DATA_REPLACE;
  for (Int k = 0; k + 1 < parts.elms(); k++) {
    Int found = PakFindNode(*list, parts[k]);
    PakTreeNode *folder = found >= 0 ? (*list)[found] : nullptr;
    if (!folder) {
      // Missing folders are made for markers as well: a marker for "a/b" in an empty tree creates
      // folder "a" and puts the marker inside it.
      folder = &newFolder(*list, parts[k]);
    } else if (!folder->present) {
      if (!replace) return true;  // a marker under a removed folder adds nothing
      folder->present = true;     // a replacement revives the removed folder
      folder->type = FILE_KIND_FOLDER;
      folder->modify_time_utc = now_;
    }
    list = &folder->children;
  }
  // An existing node is reused, so replacing a folder keeps the children that earlier records put
  // under it.
  Int found = PakFindNode(*list, parts.last());
  PakTreeNode *node = found >= 0 ? (*list)[found] : nullptr;
  if (!node) {
    node = &nodes_.New();
    node->name = parts.last();
    list->add(node);
  }
  node->present = replace;
  node->compressed = replace && record.compressed;
  node->compress = !replace || record.compress;
  node->type = record.type;
  // The search ignores case, so the spelling may differ; the latest record's spelling wins.
  if (replace) node->name = parts.last();
  // The node points at the record's own data without copying it, so the records must stay alive
  // and in place until the archive is written. With a data_name the pointer stays null.
  node->data = replace && !record.data_name.length() ? const_cast<File *>(&record.data) : nullptr;
  node->data_name = replace ? record.data_name : Str();
  node->data_hash = replace ? record.data_hash : 0;
  node->modify_time_utc = record.modify_time_utc;
  // A marker hides the whole path, so children gathered from earlier records must not be written
  // under it.
  if (!replace) node->children.clear();
  return true;
}

void PakSourceItems::addDisk(const Str &path, const FileInfo &info) {
  // The trailing separator goes first, so that the filter, the base name and the comparison of
  // duplicates all work on one form of the path.
  Str clean = Str(path).tailSlash(false);
  if (filter && !filter(clean)) return;
  Str name = PathBaseName(clean);
  if (!Compare(name, u".DS_Store")) return;
  PakSourceItem &item = items.New();
  item.source = PAK_SOURCE_DISK;
  item.path = clean;
  item.name = name;
  item.info = info;
}

void PakSourceItems::addNode(const PakTreeNode &node) {
  PakSourceItem &item = items.New();
  item.source = PAK_SOURCE_NODE;
  item.path = item.name = node.name;
  item.info.type = FILE_KIND(node.type);
  // The item refers to the tree's node, so the tree must outlive the items.
  item.node = &node;
}

void PakSourceItems::sortUnique() {
  items.sort(PakCompareItems);
  // Going backwards keeps the indices still to be visited valid after a removal. With 3 items i
  // takes 2 and 1; with none or one the loop does not run. The first of several equal paths stays.
  for (Int i = items.elms(); --i > 0;)
    if (!ComparePath(items[i].path, items[i - 1].path)) items.remove(i, true);
}

Bool Pak::create(const Memp<Str> &files, const Str &pak_name, UInt flags, Cipher *cipher, Cipher *source_cipher,
                 COMPRESS_TYPE compression, Int level, PakFilter filter, Str *error, PakProgress *progress) {
  // Asked before del(), so a stop at this point leaves the archive object as it was.
  if (progress && progress->wantStop(error)) return false;
  PakCreator creator(*this, flags, source_cipher, compression, level, error, progress);
  del();
  if (!creator.usable()) return false;
  PakSourceItems roots;
  roots.filter = filter;
  for (Int i = 0; i < files.elms(); i++) {
    FileInfo info;
    // A path whose information can't be read is skipped without an error.
    if (info.get(*files[i])) roots.addDisk(*files[i], info);
  }
  if (!creator.addRoots(roots)) return false;
  // The name is made only from sources that were found and passed the filter, which is why it is
  // chosen this late.
  return creator.create(pak_name.length() ? pak_name : PakNameFromSources(roots.items), cipher);
}

Bool Pak::create(const Str &file, const Str &pak_name, UInt flags, Cipher *cipher, Cipher *source_cipher,
                 COMPRESS_TYPE compression, Int level, PakFilter filter, Str *error, PakProgress *progress) {
  return create(Memp<Str>(&file, 1), pak_name, flags, cipher, source_cipher, compression, level, filter, error, progress);
}

Bool Pak::create(const Memp<const PakFileData *> &files, const Str &pak_name, UInt flags, Cipher *cipher,
                 COMPRESS_TYPE compression, Int level, Str *error, PakProgress *progress) {
  DateTime now;
  // Read once, so that each folder no record describes gets the same time.
  now.getUTC();
  PakTree tree(now);
  PakCreator creator(*this, flags, nullptr, compression, level, error, progress);
  // The object is emptied before the records are checked, so an invalid name leaves it empty.
  del();
  for (Int i = 0; i < files.elms(); i++)
    if (!tree.apply(**files[i])) {
      if (error) *error = Str(u"Invalid name of a Pak entry:\n\"") + (*files[i])->name + u"\"";
      return false;
    }
  if (creator.stopped() || !creator.usable()) return false;
  PakSourceItems roots;
  for (const PakTreeNode *node : tree.roots()) roots.addNode(*node);
  // Unlike the version for disk paths, this one derives no name: pak_name is passed on as given.
  return creator.addRoots(roots) && creator.create(pak_name, cipher);
}

Bool Pak::create(const Memp<PakFileData> &files, const Str &pak_name, UInt flags, Cipher *cipher, COMPRESS_TYPE compression,
                 Int level, Str *error, PakProgress *progress) {
  Memc<const PakFileData *> list;
  // Only pointers are gathered; the caller's records are used in place.
  for (Int i = 0; i < files.elms(); i++) list.add(files[i]);
  return create(Memp<const PakFileData *>(list), pak_name, flags, cipher, compression, level, error, progress);
}
}  // namespace XN
