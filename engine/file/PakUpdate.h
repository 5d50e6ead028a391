#pragma once
// Updating an archive with a list of changes, and telling whether a record list (PakCreate.h)
// describes exactly the entries of an archive.
//
// PakUpdate keeps every entry of source that no update record names (a DROP or
// MARK_REMOVED record also drops what lies below), copies the kept entries' stored bytes into
// memory as they are (compressed entries are not compressed again), and creates pak_name from
// them followed by the update records through Pak::create on source itself, so afterwards
// source describes the new archive. pak_name may be source's own file: it is replaced only when
// the new archive is complete. Failures are false with an English message in error.
//
// Comparisons: a record counts as absent when it is missing or not PAK_DATA_REPLACE, an entry
// when it is missing or a removal marker; two absent ones are equal, one absent and one present
// are not. Two present ones are equal when their kinds (folder, second file kind, file) and
// sizes match and, for a size other than 0, their write times lie at most 1 second apart and
// their hashes match where both are known (not 0). A record with a data_name takes its size and
// time from that file (size 0 when it is not found). Everything runs on the caller's thread.
#include "base/Types.h"

namespace XN {
class Pak;
class Str;
struct Cipher;
struct PakFile;
struct PakFileData;
enum COMPRESS_TYPE : Byte;
template <typename T> class Memp;

Bool PakUpdate(Pak &source, const Memp<PakFileData> &update, const Str &pak_name, Cipher *cipher,
               COMPRESS_TYPE compression, Int level, Str *error);

// Every record against the archive's entry of its name, and every entry that is not a folder
// against the record of its full path. Never fails: an empty name or an archive that does not
// load gives false.
Bool PakEqual(const Memp<PakFileData> &files, const Pak &pak);
Bool PakEqual(const Memp<PakFileData> &files, const Str &pak_name, Cipher *cipher);

Bool PakFileDataEqual(const PakFileData *record, const PakFile *entry);
Bool PakFileEqual(const PakFile *a, const PakFile *b);
}  // namespace XN
