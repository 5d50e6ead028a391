// SQLite databases over arbitrary bytes, read through the engine's SQLite file system: the bytes
// are the one file of an archive held in memory and added to the archive set, so the client
// opens the database read-only through its file system; the schema (sqlite_master) and the
// first rows of every table it names are read through the typed getters. With the low bit of
// the first byte clear the rest of the input is the database; with it set, the rest is a list of
// (two-byte position, value) triples xor-ed into a small valid database made at the first call,
// so the reads behind the header see nearly valid pages. A bad database is a failed open or
// command with SQLite's message, never a crash.
#include <sqlite3.h>

#include <cstdint>
#include <vector>

#include "Require.h"
#include "file/PakSet.h"
#include "net/SocketStart.h"
#include "sql/SQL.h"

namespace {
constexpr char16_t DatabaseName[] = u"XnFuzzDatabase.db";

// A database of a few tables, an index and a view, as SQLite writes it (512-byte pages).
std::vector<uint8_t> SeedDatabase() {
  sqlite3 *db = nullptr;
  Require(sqlite3_open(":memory:", &db) == SQLITE_OK);
  Require(sqlite3_exec(db,
                       "PRAGMA page_size=512;"
                       "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price REAL, data BLOB);"
                       "CREATE INDEX items_name ON items(name);"
                       "CREATE TABLE notes(note TEXT NOT NULL, at DATETIME);"
                       "CREATE VIEW cheap AS SELECT name FROM items WHERE price < 2;"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                       "INSERT INTO items SELECT i, 'item ' || i, i * 0.25, randomblob(i % 7) FROM n;"
                       "INSERT INTO notes VALUES ('It''s', '2015-03-07 09:05:02'), ('x', NULL);",
                       nullptr, nullptr, nullptr) == SQLITE_OK);
  sqlite3_int64 size = 0;
  unsigned char *bytes = sqlite3_serialize(db, "main", &size, 0);
  Require(bytes && size > 0);
  std::vector<uint8_t> out(bytes, bytes + size);
  sqlite3_free(bytes);
  sqlite3_close(db);
  return out;
}

// An archive ("PAK", version 3) of one root file, DatabaseName, holding `data` stored plain.
std::vector<uint8_t> OneFileArchive(const std::vector<uint8_t> &data) {
  std::vector<uint8_t> out = {'P', 'A', 'K', 0, 3};
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; k++) out.push_back(uint8_t(v >> (8 * k)));
  };
  u32(1);                                                    // roots
  u32(uint32_t(sizeof(DatabaseName) / sizeof(char16_t)));  // name characters, terminator included
  for (char16_t c : DatabaseName) out.push_back(uint8_t(c)), out.push_back(uint8_t(c >> 8));
  u32(1);  // entries
  out.push_back(0);  // flags: a plain file
  for (uint32_t v : {0u, 0xFFFFFFFFu, 0u, 0u, 0u, 0u, uint32_t(data.size()), uint32_t(data.size())}) u32(v);
  out.insert(out.end(), 16, 0);  // hash, time, year
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Every cell of the current result through the text and byte getters.
void ReadAll(XN::SQL &sql) {
  while (sql.getNextRow())
    for (XN::Int c = 0; c < sql.getCols(); c++) {
      XN::Str text;
      XN::Mems<XN::Byte> bytes;
      XN::Long value;
      sql.getCol(c, text);
      sql.getCol(c, bytes);
      sql.getCol(c, value);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const std::vector<uint8_t> seed = [] {
    SQLiteVFSRegister();
    return SeedDatabase();
  }();
  if (!size) return 0;
  std::vector<uint8_t> database;
  const bool mutated = data[0] & 1;
  if (mutated) {
    database = seed;
    for (size_t i = 1; i + 2 < size; i += 3) database[(data[i] | size_t(data[i + 1]) << 8) % database.size()] ^= data[i + 2];
  } else {
    database.assign(data + 1, data + size);
  }
  const std::vector<uint8_t> archive = OneFileArchive(database);
  Require(Paks.addMemTry(archive.data(), Int(archive.size())));
  {
    SQL sql;
    const Bool opened = sql.connectSQLite(Str(DatabaseName));
    Require(opened || !mutated || size > 3);  // the seed itself opens
    Memc<Str> tables;
    const Bool listed = opened && sql.command(Str("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master"));
    Require(listed || !mutated || size > 3);
    if (listed) {
      ReadAll(sql);
      sql.tableNames(tables);
    }
    Require(tables.elms() == 2 || !mutated || size > 3);
    for (const Str &table : tables)
      if (sql.getAllRows(table, Str("1 LIMIT 64"))) ReadAll(sql);
  }
  Require(Paks.removeMem(archive.data()));
  return 0;
}
