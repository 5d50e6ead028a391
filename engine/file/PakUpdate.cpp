// Updating an archive, and comparing record lists and entries with an archive's entries.
#include "file/PakUpdate.h"

#include "file/Pak.h"
#include "file/PakCreate.h"
#include "file/PakTree.h"
#include "memory/Memb.h"
#include "memory/Memp.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// The folder flag is tested first and wins if both flags are set.
Int PakEntryKind(const PakFile &e) {
  return e.flags & PAK_FILE_FOLDER ? FILE_KIND_FOLDER : e.flags & PAK_FILE_ALT_FILE ? FILE_KIND_ALT_FILE : FILE_KIND_FILE;
}

// What a comparison looks at of a record or an entry.
struct PakFacts {
  Int kind;
  UInt size;
  DateTime time;
  UInt hash;
};
PakFacts PakEntryFacts(const PakFile &e) { return {PakEntryKind(e), e.data_size, e.modify_time_utc, e.data_hash}; }

Bool PakFactsEqual(const PakFacts &a, const PakFacts &b) {
  if (a.kind != b.kind || a.size != b.size) return false;
  // Without data, kind and size settle it and time and hash are ignored. With data, hashes 0 and 5
  // pass because one is unknown, while 4 and 5 fail.
  return !a.size || (!Compare(a.time, b.time, 1) && (!a.hash || !b.hash || a.hash == b.hash));
}

// 1 or 0 when absence decides the comparison, -1 when both are present.
Int PakAbsence(Bool a_absent, Bool b_absent) { return a_absent || b_absent ? a_absent == b_absent : -1; }

// This order and the one in PakCompareRecordName must stay the same, or the binary search in
// PakEqual would miss records.
Int PakCompareRecords(const PakFileData *const &a, const PakFileData *const &b) { return ComparePath(a->name, b->name); }
Int PakCompareRecordName(const PakFileData *const &record, const Str &name) { return ComparePath(record->name, name); }

// Adds the closing quote for the one that text ends with.
Str PakSourceMessage(CChar *text, const Str &name) { return Str(text) + name + u"\""; }
}  // namespace

Bool PakFileDataEqual(const PakFileData *record, const PakFile *entry) {
  Int absence = PakAbsence(!record || record->mode != PAK_DATA_REPLACE, !entry || entry->flags & PAK_FILE_REMOVED);
  if (absence >= 0) return absence;
  PakFacts facts{record->type, UInt(record->data.size()), record->modify_time_utc, record->data_hash};
  if (record->data_name.length()) {
    FileInfo info;
    // For a file that is not found the size becomes 0, so the record can only match an entry
    // without data, and its time no longer matters.
    facts.size = info.get(record->data_name) ? UInt(info.size) : 0;
    if (facts.size) facts.time = info.write_time;
  }
  return PakFactsEqual(facts, PakEntryFacts(*entry));
}

Bool PakFileEqual(const PakFile *a, const PakFile *b) {
  Int absence = PakAbsence(!a || a->flags & PAK_FILE_REMOVED, !b || b->flags & PAK_FILE_REMOVED);
  if (absence >= 0) return absence;
  return PakFactsEqual(PakEntryFacts(*a), PakEntryFacts(*b));
}

Bool PakEqual(const Memp<PakFileData> &files, const Pak &pak) {
  Memc<const PakFileData *> sorted;  // on the heap: however many, never on a thread's stack
  // Sorting pointers leaves the caller's list in its own order.
  for (Int i = 0; i < files.elms(); i++) sorted.add(files[i]);
  sorted.sort(PakCompareRecords);
  for (Int i = files.elms(); i--;)
    if (!PakFileDataEqual(files[i], pak.find(files[i]->name, true))) return false;
  // The first pass can't notice entries that no record names, so this one goes the other way, from
  // entries to records.
  for (Int i = pak.entries(); i--;) {
    const PakFile &e = pak.entry(i);
    // Folders are skipped because creating an archive adds them on its own: a record "a/b" alone
    // also produces folder "a", which has no record to match.
    if (e.flags & PAK_FILE_FOLDER) continue;
    Str name = pak.fullName(i);
    Int index;
    const PakFileData *record = sorted.binarySearch(&name, index, PakCompareRecordName) ? sorted[index] : nullptr;
    if (!PakFileDataEqual(record, &e)) return false;
  }
  return true;
}

Bool PakEqual(const Memp<PakFileData> &files, const Str &pak_name, Cipher *cipher) {
  Pak pak;
  return pak_name.length() && pak.load(pak_name, cipher, 0) && PakEqual(files, pak);
}

Bool PakUpdate(Pak &source, const Memp<PakFileData> &update, const Str &pak_name, Cipher *cipher,
               COMPRESS_TYPE compression, Int level, Str *error) {
  if (error) error->clear();
  // One flag for each entry of source, at the entry's own index.
  Mems<Bool> kept;
  kept.setNum(source.entries());
  for (Int i = 0; i < kept.elms(); i++) kept[i] = true;
  for (Int i = update.elms(); i--;) {
    const PakFile *found = source.find(update[i]->name, true);
    if (!found) continue;
    // The named entry goes whatever the mode, since the update record takes its place. What lies
    // below goes only for the other modes: replacing folder "a" keeps "a/x", dropping "a" loses
    // both.
    kept[source.entryIndex(found)] = false;
    if (update[i]->mode != PAK_DATA_REPLACE)
      PakSumBelow(*found, &source.entry(0), [&](const PakFile &e) {
        kept[source.entryIndex(&e)] = false;
        // The sum is not used; PakSumBelow serves here only to visit the nodes.
        return 0;
      });
  }
  // The kept entries' stored bytes, all in memory before the new archive is begun.
  Memb<PakFileData> records;
  Memc<const PakFileData *> list;
  for (Int i = 0; i < kept.elms(); i++) {
    if (!kept[i]) continue;
    const PakFile &e = source.entry(i);
    PakFileData &r = records.New();
    // Removal markers in source are carried over as markers, so they go on hiding paths of
    // archives added earlier.
    r.mode = e.flags & PAK_FILE_REMOVED ? PAK_DATA_MARK_REMOVED : PAK_DATA_REPLACE;
    r.name = source.fullName(i);
    r.type = PakEntryKind(e);
    r.data_hash = e.data_hash;
    r.modify_time_utc = e.modify_time_utc;
    // Entries without data, such as markers or empty files, need no read and keep an empty data
    // member.
    if (e.data_size) {
      r.compressed = e.flags & PAK_FILE_COMPRESSED;
      r.compress = !(e.flags & PAK_FILE_NO_COMPRESS);
      File raw;
      if (!raw.readRaw(e, source)) {
        if (error) *error = PakSourceMessage(u"Can't open source Pak File:\n\"", r.name);
        return false;
      }
      // The extra 1 keeps the block size above 0: 100 stored bytes ask for 101. The cap of
      // 0x40000000 keeps the value within Int for large entries.
      Int block = e.data_size_compressed < 0x40000000u ? Int(e.data_size_compressed) + 1 : 0x40000000;
      // The final pos(0) rewinds the copy, so that the creation reads it from its start.
      if (!r.data.writeMem(block) || !raw.copyTo(r.data) || !r.data.pos(0)) {
        if (error) *error = PakSourceMessage(u"Error while reading from source Pak File:\n\"", r.name);
        return false;
      }
    }
    // The address is taken while records still grows, so its container must not move elements
    // already added.
    list.add(&r);
  }
  // The updates come after the kept entries because records are applied in order and the later one
  // wins.
  for (Int i = 0; i < update.elms(); i++) list.add(update[i]);
  // The call empties source before it writes, so nothing may be read from source's entries after
  // this point; the copies above are what it works from.
  return source.create(Memp<const PakFileData *>(list), pak_name, 0, cipher, compression, level, error, nullptr);
}
}  // namespace XN
