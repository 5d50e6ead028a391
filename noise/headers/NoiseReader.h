#pragma once
// Reads a ".modules" file (NoiseWriter.h) into a module map. Pass 1 creates every module with
// its defaults and lets it read its record; pass 2 links the modules by the names of their
// sources, in the map's key order, through setSourceModule (whose refusals show their "Param"
// boxes and leave the slot as it was). A source name that matches no module leaves its slot
// empty; Blend and Select then link their control slot from the control name they read. Links
// are made only after all modules exist, so the records may come in any order. The file is
// left at the first byte after the last record, where the program that wrote it keeps data of
// its own.
//
// A file the reader cannot take stops the program: a wrong version ("Input file has wrong
// version"), a type id whose low 16 bits are not a module type ("Invalid module type ID"), a
// module count or a module's own count beyond the bytes left, or a record cut short ("Input
// file is damaged"), and a module name shorter than 3 characters ("ERROR LOADING MODULE").
// check walks a file without creating anything and without stopping, so a program that must
// not end on a bad file (the editor, with unsaved work) asks it first.
//
// Callers read into an empty map. A later module of a name replaces an earlier one of the same
// name, which is deleted (nothing links to it before pass 2); a module of an entry that was in
// the map before the reading is dropped from the map, not deleted, as modules outside the file
// may still link to it. Entries that were there before are linked again as well.
#include "NoiseModuleMap.h"

namespace noise {
class NoiseReader {
 public:
  // Reads the whole graph into modules and links it: construction is the whole operation.
  NoiseReader(XN::File &f, ModuleMap &modules);

  // Pass 1: one record, into the entry of the module's name.
  void readModule(ModuleMap &modules);
  // Pass 2: the links of one entry's module.
  void linkModule(ModuleOverload &entry, ModuleMap &modules);

  // Whether the reader would take the graph at f's position without a fatal stop: every record
  // with its common part and its type's fields is there whole, every count fits in the bytes
  // left, every type id is known and every name has at least 3 characters. Creates nothing and
  // never stops; false with the reason in message. The position is given back; a walk that ran
  // past the end may leave the File's ok flag clear.
  static XN::Bool check(XN::File &f, XN::Str &message);

  // The fewest bytes a record takes (type id, common part version, a name's length, the count
  // of source names) and the shortest module name a graph may hold.
  static constexpr XN::Int MinRecordBytes = 4 + 4 + 1 + 4;
  static constexpr XN::Int MinNameLength = 3;

  XN::File &mFile;

 private:
  XN::Memc<const Module *> mCreated;  // the modules this reading made, which it may replace
};
}  // namespace noise
