// The taskbar progress on the program's launcher: the states as the launcher shows them, the
// signals on a private session bus as dbus-monitor sees them, and the calls without a session
// bus.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "application/Application.h"
#include "application/LauncherEntry.h"
#include "application/SysWindow.h"
#include "support/AppWindow.h"
#include "support/LogCapture.h"
#include "support/PrivateBus.h"
#include "support/ScopedEnvironment.h"

using namespace XN;

namespace {
constexpr Flt NaN = std::numeric_limits<Flt>::quiet_NaN();

// One Update signal as dbus-monitor prints it.
struct Update {
  std::string path, uri;
  double progress = -1;
  bool visible = false, urgent = false;
};

// The Update signals of dbus-monitor's text, in order.
std::vector<Update> Updates(const std::string &text) {
  std::vector<Update> out;
  std::istringstream in(text);
  std::string line, key;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != ' ') {  // a message's first line
      inside = line.find("member=Update") != std::string::npos;
      if (inside) {
        size_t at = line.find("path=") + 5;
        out.push_back({line.substr(at, line.find(';', at) - at), {}});
      }
      continue;
    }
    if (!inside) continue;
    Update &u = out.back();
    if (size_t v = line.find("variant"); v != std::string::npos) {
      if (key == "progress") u.progress = std::stod(line.substr(line.find("double ") + 7));
      else if (key == "progress-visible") u.visible = line.find("boolean true") != std::string::npos;
      else if (key == "urgent") u.urgent = line.find("boolean true") != std::string::npos;
    } else if (size_t q = line.find("string \""); q != std::string::npos) {
      std::string s = line.substr(q + 8, line.rfind('"') - q - 8);
      if (s.rfind("application://", 0) == 0) u.uri = s;
      else key = s;
    }
  }
  return out;
}

class LauncherEntryBus : public XNTest::AppWindow {};
}  // namespace

TEST(LauncherEntry, StatesAsShown) {
  struct Case {
    LAUNCHER_STATE state;
    Flt progress;
    Dbl shown;
    Bool visible, urgent;
  } cases[] = {
      {LAUNCHER_NORMAL, 0.5f, 0.5, true, false},        {LAUNCHER_NORMAL, 1, 1, true, false},
      {LAUNCHER_NORMAL, 1.25f, 1, true, false},         {LAUNCHER_NORMAL, -0.5f, 0, true, false},
      {LAUNCHER_NORMAL, 0.0005f, 1 / 1024.0, true, false}, {LAUNCHER_NORMAL, NaN, 0, false, false},
      {LAUNCHER_ERROR, 0.25f, 0.25, true, true},        {LAUNCHER_ERROR, NaN, 0, false, true},
      {LAUNCHER_PAUSED, 0.75f, 0.75, true, false},      {LAUNCHER_NONE, 0.5f, 0, false, false},
      {LAUNCHER_INDETERMINATE, 0.5f, 0, true, false},
  };
  for (const Case &c : cases) {
    LauncherProgress shown = LauncherProgressOf(c.state, c.progress);
    EXPECT_EQ(shown.progress, c.shown) << int(c.state) << ' ' << c.progress;
    EXPECT_EQ(shown.visible, c.visible) << int(c.state) << ' ' << c.progress;
    EXPECT_EQ(shown.urgent, c.urgent) << int(c.state) << ' ' << c.progress;
  }
}

// Every call is one Update signal of the own window's launcher entry; full at 1.0, no bar for
// NaN; other windows send nothing; the window's end hides what is shown.
TEST_F(LauncherEntryBus, SignalsOnTheSessionBus) {
  if (!XNTest::Installed("dbus-daemon") || !XNTest::Installed("dbus-monitor")) GTEST_SKIP() << "dbus-daemon or dbus-monitor is not installed";
  XNTest::PrivateBus bus;
  ASSERT_TRUE(bus.start());
  XNTest::ScopedEnvironment env("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
  XNTest::WatchedProgram monitor;
  ASSERT_TRUE(monitor.run(u"dbus-monitor", u"--address " + bus.wideAddress() +
                                               u" \"type='signal',interface='com.canonical.Unity.LauncherEntry'\""));
  create();
  SysWindow own = OwnWindow();
  // dbus-monitor joins the bus a moment after it starts: a probe goes until it shows one.
  bool joined = false;
  for (int i = 0; i < 500 && !joined; i++) {
    WindowProgress(0.125f, own);
    usleep(20000);
    joined = monitor.text().find("double 0.125") != std::string::npos;
  }
  ASSERT_TRUE(joined) << monitor.text();
  WindowProgress(0.5f, SysWindow{});
  WindowProgress(0.5f, SysWindow{nullptr, 0x7FFFFFF0});
  WindowProgress(1, own);
  WindowProgress(NaN, own);
  WindowProgressError(0.5f, own);
  WindowProgressPaused(0.25f, own);
  WindowProgressIndeterminate(own);
  WindowProgressNone(own);
  WindowProgress(0.75f, own);
  App.windowDel();
  struct Shown {
    double progress;
    bool visible, urgent;
  } expected[] = {{1, true, false}, {0, false, false}, {0.5, true, true},  {0.25, true, false},
                  {0, true, false}, {0, false, false}, {0.75, true, false}, {0, false, false}};
  const size_t count = std::size(expected);
  std::vector<Update> seen;
  std::string last;
  for (int i = 0; i < 1000; i++) {
    const std::string text = monitor.text();
    seen.clear();
    for (const Update &u : Updates(text))
      if (u.progress != 0.125) seen.push_back(u);
    // Every signal there and nothing more written for 10 ms: the last one is read whole (the
    // monitor's output of one message can arrive in two writes).
    if (seen.size() >= count && text == last) break;
    last = text;
    usleep(10000);
  }
  ASSERT_EQ(seen.size(), count) << monitor.text();
  std::string exe = App.exe_path.length() ? XNTest::Narrow(static_cast<CChar *>(App.exe_path)) : "";
  exe = exe.substr(exe.find_last_of('/') + 1);
  for (size_t i = 0; i < count; i++) {
    EXPECT_EQ(seen[i].path, "/com/canonical/unity/launcherentry/" + std::to_string(getpid())) << i;
    EXPECT_EQ(seen[i].uri, "application://" + exe + ".desktop") << i;
    EXPECT_EQ(seen[i].progress, expected[i].progress) << i;
    EXPECT_EQ(seen[i].visible, expected[i].visible) << i;
    EXPECT_EQ(seen[i].urgent, expected[i].urgent) << i;
  }
}

// Without a session bus the calls do nothing and the log says so once in a window's life.
TEST_F(LauncherEntryBus, WithoutSessionBusOneLogLineAWindow) {
  XNTest::TempFolder runtime;
  XNTest::ScopedEnvironment env;
  env.set("DBUS_SESSION_BUS_ADDRESS", nullptr);
  env.set("XDG_RUNTIME_DIR", runtime.path.c_str());
  XNTest::LogCapture log;
  for (int window = 1; window <= 2; window++) {
    create();
    WindowProgress(0.5f, OwnWindow());
    WindowProgressError(0.5f, OwnWindow());
    WindowProgressNone(OwnWindow());
    App.windowDel();
    EXPECT_EQ(log.count("Taskbar progress is not shown: no session bus"), window) << log.text();
  }
}
