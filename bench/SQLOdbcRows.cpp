// The SQL client's ODBC path on PostgreSQL against plain ODBC calls on the same server: a prepared
// INSERT of 100,000 rows (an integer, a real and a text of 20 characters) through setParam and
// commandExecute, against SQLBindParameter once and SQLExecute per row; then a SELECT of them
// through command, getNextRow and getCol, against SQLExecDirect, SQLFetch and SQLGetData. Both
// sides run in every iteration, taking turns at going first (SideBySide.h); the counters
// insert_ours_vs_plain and select_ours_vs_plain are our time over plain ODBC's (the goal: at most
// 1.25, that is at least 0.8 of its rows per second). The server is the tests' own
// (scripts/postgres-test-server.sh), started in a temporary folder for the run, or the one
// XN_TEST_POSTGRES names; without one the benchmarks report why.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchPaths.h"
#include "SideBySide.h"
#include "sql/SQL.h"

namespace {
constexpr int OdbcRows = 100000;

std::string ServerScript() { return "bash " + std::string(XNBench::BenchSourceDir()) + "/scripts/postgres-test-server.sh"; }

struct OdbcServer {
  std::string folder, reason, password;
  int port = 0;
  bool own = false;

  OdbcServer() {
    if (const char *given = std::getenv("XN_TEST_POSTGRES")) {
      folder = given;
    } else {
      folder = "/tmp/xn-bench-postgres-" + std::to_string(getpid());
      own = std::system((ServerScript() + " start " + folder + " >/dev/null").c_str()) == 0;
      if (!own) reason = "the server script failed";
    }
    std::ifstream unavailable(folder + "/unavailable");
    if (std::getline(unavailable, reason)) return;
    std::ifstream(folder + "/port") >> port;
    std::getline(std::ifstream(folder + "/password") >> std::ws, password);
    if (!port && reason.empty()) reason = "no PostgreSQL test server";
  }
  ~OdbcServer() {
    if (own) std::system((ServerScript() + " stop " + folder).c_str());
  }
  std::string connection() const {
    return "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;DATABASE=postgres;Port=" + std::to_string(port) +
           ";UID=postgres;PWD=" + password + ";";
  }
};
OdbcServer &Server() {
  static OdbcServer server;
  return server;
}

// The yardstick: the same statements through ODBC's own calls.
struct PlainOdbc {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLHSTMT stmt = nullptr;

  bool connect(const std::string &text) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const SQLRETURN r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(const_cast<char *>(text.c_str())), SQL_NTS,
                                         nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    return SQL_SUCCEEDED(r) && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
  }
  ~PlainOdbc() {
    if (stmt) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (dbc) {
      SQLDisconnect(dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
  void run(const char *text) {
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(text)), SQL_NTS);
  }
  void insert() {
    run("TRUNCATE plain_rows");
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLPrepare(stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>("INSERT INTO plain_rows VALUES (?, ?, ?)")), SQL_NTS);
    SQLINTEGER a = 0;
    SQLDOUBLE b = 0;
    SQLWCHAR c[21] = {};
    SQLLEN c_length = 40;
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &a, 4, nullptr);
    SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b, 8, nullptr);
    SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 0, 0, c, 40, &c_length);
    for (int i = 0; i < OdbcRows; i++) {
      a = i;
      b = i * 0.5;
      for (int k = 0; k < 20; k++) c[k] = SQLWCHAR('a' + (i + k) % 26);
      SQLExecute(stmt);
    }
  }
  long long select() {
    run("SELECT a, b, c FROM plain_rows");
    long long sum = 0;
    SQLINTEGER a;
    SQLDOUBLE b;
    SQLWCHAR c[1024];
    SQLLEN length;
    while (SQLFetch(stmt) == SQL_SUCCESS) {
      SQLGetData(stmt, 1, SQL_C_SLONG, &a, 4, &length);
      SQLGetData(stmt, 2, SQL_C_DOUBLE, &b, 8, &length);
      SQLGetData(stmt, 3, SQL_C_WCHAR, c, sizeof c, &length);
      sum += a + (long long)b + length;
    }
    return sum;
  }
};

struct Ours {
  XN::SQL sql;

  bool connect(const std::string &text) { return sql.connectODBC(XN::Str(text.c_str()), nullptr, nullptr, XN::DialectPostgres); }
  void insert() {
    sql.command("TRUNCATE our_rows");
    sql.commandPrepare("INSERT INTO our_rows VALUES (?, ?, ?)");
    XN::Char c[21] = {};
    for (int i = 0; i < OdbcRows; i++) {
      for (int k = 0; k < 20; k++) c[k] = XN::Char('a' + (i + k) % 26);
      sql.setParam(0, XN::Int(i));
      sql.setParam(1, XN::Dbl(i * 0.5));
      sql.setParam(2, static_cast<XN::CChar *>(c));
      sql.commandExecute();
    }
  }
  long long select() {
    sql.command("SELECT a, b, c FROM our_rows");
    long long sum = 0;
    XN::Int a;
    XN::Dbl b;
    XN::Str c;
    while (sql.getNextRow()) {
      sql.getCol(0, a);
      sql.getCol(1, b);
      sql.getCol(2, c);
      sum += a + (long long)b + c.length() * 2;
    }
    return sum;
  }
};

// Both connections, with their tables made anew.
bool Connected(benchmark::State &state, Ours &ours, PlainOdbc &plain) {
  const OdbcServer &server = Server();
  if (!server.reason.empty()) {
    state.SkipWithError(server.reason.c_str());
    return false;
  }
  if (!ours.connect(server.connection()) || !plain.connect(server.connection())) {
    state.SkipWithError("can't connect to the PostgreSQL test server");
    return false;
  }
  for (const char *table : {"our_rows", "plain_rows"}) {
    const std::string name = table;
    plain.run(("DROP TABLE IF EXISTS " + name).c_str());
    plain.run(("CREATE TABLE " + name + "(a integer, b double precision, c varchar(20))").c_str());
  }
  return true;
}

void SQLOdbcInsertRows(benchmark::State &state) {
  Ours ours;
  PlainOdbc plain;
  if (!Connected(state, ours, plain)) return;
  XNBench::SideBySide(state, [&] { ours.insert(); }, [&] { plain.insert(); }, "ms_ours", "ms_plain", "insert_ours_vs_plain");
}
BENCHMARK(SQLOdbcInsertRows)->Iterations(2)->Unit(benchmark::kMillisecond);

void SQLOdbcSelectRows(benchmark::State &state) {
  Ours ours;
  PlainOdbc plain;
  if (!Connected(state, ours, plain)) return;
  ours.insert();
  plain.insert();
  long long sums[2] = {};
  XNBench::SideBySide(
      state, [&] { sums[0] = ours.select(); }, [&] { sums[1] = plain.select(); }, "ms_ours", "ms_plain", "select_ours_vs_plain");
  if (sums[0] != sums[1]) state.SkipWithError("the two sides read different rows");
}
BENCHMARK(SQLOdbcSelectRows)->Iterations(4)->Unit(benchmark::kMillisecond);
}  // namespace
