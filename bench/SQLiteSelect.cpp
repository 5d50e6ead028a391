// A SELECT of 100,000 rows of 10 columns (four integers, three reals, three short texts) from an
// SQLite database file in the page cache: through the engine's client (SQL::command, which reads
// the whole result into memory, then getNextRow and getCol of every cell as Long, Dbl or Str)
// beside the same query through the sqlite3 C calls (prepare, step, and the column reads of the
// same types, texts as UTF-16) on the same file and connection settings. Each iteration runs the
// query once and reads every cell; both report rows per second. The client also reports
// "peak_MiB": how far one untimed query raises the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPeakMemory.h"
#include "sql/SQL.h"

using namespace XN;

namespace {
constexpr Int SelectRows = 100000;
constexpr CChar8 *SelectText = "SELECT * FROM t";

// The database file, made once and removed at exit.
const std::string &SelectDatabase() {
  static std::string path = [] {
    std::string p = "/tmp/xn_bench_sqlite_select_" + std::to_string(getpid()) + ".db";
    sqlite3 *db = nullptr;
    sqlite3_open(p.c_str(), &db);
    const std::string fill =
        "CREATE TABLE t(i0 INTEGER, i1 INTEGER, i2 INTEGER, i3 INTEGER, r0 REAL, r1 REAL, r2 REAL, s0 TEXT, s1 TEXT, "
        "s2 TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(SelectRows) +
        ") INSERT INTO t SELECT i, i * 7, i % 1000, -i, i * 0.5, i / 3.0, -i * 1.25, 'name ' || i, 'kind ' || (i % 13), "
        "hex(i * 31) FROM n;";
    if (sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_close(db);
    std::atexit([] { std::remove(SelectDatabase().c_str()); });
    return p;
  }();
  return path;
}

Str SelectDatabaseName() {
  const std::string &p = SelectDatabase();
  return Str(std::u16string(p.begin(), p.end()).c_str());
}

// Reads every cell of the client's current result.
void ReadClientRows(SQL &sql) {
  Long l;
  Dbl d;
  Str s;
  while (sql.getNextRow()) {
    for (Int c = 0; c < 4; c++) sql.getCol(c, l), benchmark::DoNotOptimize(l);
    for (Int c = 4; c < 7; c++) sql.getCol(c, d), benchmark::DoNotOptimize(d);
    for (Int c = 7; c < 10; c++) sql.getCol(c, s), benchmark::DoNotOptimize(s.length());
  }
}

void SQLiteSelectClient(benchmark::State &state) {
  SQL sql;
  if (!sql.connectSQLite(SelectDatabaseName())) state.SkipWithError("can't open the database");
  const Str text = SelectText;
  state.counters["peak_MiB"] = BenchPeakMiB([&] { sql.command(text); });
  for (auto _ : state) {
    if (!sql.command(text)) state.SkipWithError("the query failed");
    ReadClientRows(sql);
  }
  state.SetItemsProcessed(state.iterations() * SelectRows);
}

void SQLiteSelectCalls(benchmark::State &state) {
  sqlite3 *db = nullptr;
  if (sqlite3_open16(static_cast<CChar *>(SelectDatabaseName()), &db) != SQLITE_OK) state.SkipWithError("can't open");
  for (auto _ : state) {
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, SelectText, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < 4; c++) benchmark::DoNotOptimize(sqlite3_column_int64(statement, c));
      for (int c = 4; c < 7; c++) benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
      for (int c = 7; c < 10; c++) benchmark::DoNotOptimize(sqlite3_column_text16(statement, c));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * SelectRows);
}
}  // namespace

BENCHMARK(SQLiteSelectClient)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLiteSelectCalls)->Unit(benchmark::kMillisecond);
