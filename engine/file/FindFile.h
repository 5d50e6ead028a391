#pragma once
// FindFile: lists one folder, entry by entry, with an optional extension filter; FolderWalk
// walks a tree with a callback; GetDrives lists the drives. Every listing is read whole when
// it starts and sorted by ComparePath (case-insensitive), so its order does not depend on the
// file system. "." and ".." never appear. Symbolic links are listed as what they point to
// (a link whose target is missing as a file), and symbolicLink tells them apart: walks and
// sizes never enter a linked folder, so they stay inside the tree they were given.
//
// On this platform the only drive is "/", a fixed disk without a label. A FindFile is used by
// one thread; it holds no system handle between calls.
#include "file/FileInfo.h"
#include "memory/Memc.h"

namespace XN {
enum DRIVE_KIND : Int {
  DRIVE_KIND_OTHER,
  DRIVE_KIND_DISK,
  DRIVE_KIND_DISC,
  DRIVE_KIND_REMOVABLE,
};

struct DriveInfo {
  DRIVE_KIND kind = DRIVE_KIND_OTHER;
  Str path;  // "/"
  Str name;  // the volume label; empty here
};
void GetDrives(Memc<DriveInfo> &drives);

// One listed entry.
struct FindFileEntry {
  Str name;
  FileInfo info;
  Bool link = false;
};

class FindFile : public FileInfo {
 public:
  Str name;    // the current entry's name
  Str path;    // the folder listed, with a trailing '\' unless it is empty (the current directory)
  Str filter;  // an extension without its dot (any case); empty: every entry, folders included
  DRIVE_KIND drive_kind = DRIVE_KIND_OTHER;  // of the current entry while listing drives

  FindFile() = default;
  explicit FindFile(const Str &path, const Str &filter = Str()) { find(path, filter); }

  // Starts listing path (the current directory when empty). Nothing is listed when the folder
  // cannot be read.
  void find(const Str &path, const Str &filter = Str());
  // Starts listing the drives; the name of each is its path.
  void findDrives();
  // Moves to the next entry; false when there is none (then the listing is over).
  Bool next();
  Str pathName() const { return path + name; }
  // Whether the current entry is a symbolic link.
  Bool symbolicLink() const { return link_; }
  void del();

 private:
  void take(const FindFileEntry &entry);
  Memc<FindFileEntry> entries_;
  Int at_ = 0;
  Byte state_ = 0;        // 0 over, 1 the first entry not handed out yet, 2 listing
  Byte drive_index_ = 0;  // 1 + the next drive while listing drives, else 0
  Bool link_ = false;
};

enum WALK_RESULT : Int {
  WALK_ENTER,  // go into the folder
  WALK_SKIP,   // do not go into the folder
  WALK_STOP,   // end the walk
};
using FolderWalkFunc = WALK_RESULT (*)(FindFile &entry, Ptr user);
// Calls func for every folder and file below path, a folder before its contents, in listing
// order. WALK_ENTER goes into a folder (unless it is a symbolic link); WALK_STOP, at any depth,
// ends the walk with false. True when the walk reached its end.
Bool FolderWalk(const Str &path, FolderWalkFunc func, Ptr user);

// Fills info from the disk entry of path: stat following links (a name not found as spelled
// is looked up without regard to case), read-only from the owner's write bit, hidden from a
// leading '.'. False, with info zeroed, when there is none.
Bool DiskInfo(const Str &path, FileInfo &info);
}  // namespace XN
