// The system's sleep through logind, on a private bus standing in for the system bus: a fake
// logind of the test's own owns logind's name, sends PrepareForSleep and answers Inhibit with
// the write end of a pipe, whose read end shows when the lock is let go.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "application/Application.h"
#include "application/MainWindow.h"
#include "application/PowerWatch.h"
#include "services/Time.h"
#include "platform/DBusLink.h"
#include "support/AppWindow.h"
#include "support/LogCapture.h"
#include "support/PrivateBus.h"
#include "support/ScopedEnvironment.h"

using namespace XN;

namespace {
// (suspend, Time.skip) of each power row call.
std::vector<std::pair<Bool, Int>> PowerSeen;
void RecordPower(Bool suspend) { PowerSeen.push_back({suspend, Int(Time.skip)}); }

// PrepareForSleep(start) broadcast from the link's connection.
void SendSleep(DBusLink &link, bool start) {
  DBusMessage *signal = dbus_message_new_signal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
  dbus_bool_t value = start;
  dbus_message_append_args(signal, DBUS_TYPE_BOOLEAN, &value, DBUS_TYPE_INVALID);
  dbus_connection_send(link.connection(), signal, nullptr);
  dbus_connection_flush(link.connection());
  dbus_message_unref(signal);
}

class FakeLogind {
 public:
  ~FakeLogind() {
    for (int fd : locks) close(fd);
  }
  bool start() {
    if (!link_.open(DBUS_SYSTEM)) return false;
    DBusError error;
    dbus_error_init(&error);
    int result = dbus_bus_request_name(link_.connection(), "org.freedesktop.login1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    dbus_error_free(&error);
    return result == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
  }
  void prepareForSleep(bool start) { SendSleep(link_, start); }
  // Answers the Inhibit calls that came: their arguments are kept, each caller gets the write end
  // of a new pipe.
  void serve() {
    DBusConnection *bus = link_.connection();
    dbus_connection_read_write(bus, 0);
    while (DBusMessage *call = dbus_connection_pop_message(bus)) {
      const char *what = "", *who = "", *why = "", *mode = "";
      if (dbus_message_is_method_call(call, "org.freedesktop.login1.Manager", "Inhibit") &&
          dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &who, DBUS_TYPE_STRING, &why,
                                DBUS_TYPE_STRING, &mode, DBUS_TYPE_INVALID)) {
        calls.push_back(std::string(what) + "|" + who + "|" + why + "|" + mode);
        int ends[2];
        if (pipe(ends) == 0) {
          DBusMessage *reply = dbus_message_new_method_return(call);
          dbus_message_append_args(reply, DBUS_TYPE_UNIX_FD, &ends[1], DBUS_TYPE_INVALID);  // sent as a copy
          dbus_connection_send(bus, reply, nullptr);
          dbus_connection_flush(bus);
          dbus_message_unref(reply);
          close(ends[1]);
          locks.push_back(ends[0]);
        }
      }
      dbus_message_unref(call);
    }
  }
  // The lock has been let go: its holder closed the write end.
  static bool Released(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
  }

  std::vector<std::string> calls;
  std::vector<int> locks;

 private:
  DBusLink link_;
};

class PowerWatch : public XNTest::AppWindow {
 protected:
  void SetUp() override {
    AppWindow::SetUp();
    if (!XNTest::Installed("dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(bus_.start());
    env_.set("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().c_str());
    ASSERT_TRUE(logind_.start());
    create();
    PowerWatchStart();
    ASSERT_TRUE(PowerWatching());
  }
  void TearDown() override {
    App.stayAwake(0);
    PowerWatchStop();
    App.power = nullptr;
    AppWindow::TearDown();
  }
  // Pumps the window and serves logind until the condition holds, at most five seconds.
  template <typename Condition> bool pumpUntil(Condition condition) {
    for (int i = 0; i < 500; i++) {
      logind_.serve();
      PumpMessages();
      if (condition()) return true;
      usleep(10000);
    }
    return false;
  }
  // Twenty rounds of serving and pumping, for what should not come.
  void pumpAWhile() {
    for (int i = 0; i < 20; i++) {
      logind_.serve();
      PumpMessages();
      usleep(5000);
    }
  }

  XNTest::PrivateBus bus_;
  XNTest::ScopedEnvironment env_;
  FakeLogind logind_;
};
}  // namespace

// logind's pair reaches the power row as a suspend and a resume, and the resume keeps the sleep
// out of the next frame's delta; the same signal from anyone else is not taken.
TEST_F(PowerWatch, SuspendAndResumeReachThePowerRow) {
  DBusLink stranger;
  ASSERT_TRUE(stranger.open(DBUS_SYSTEM));
  App.power = RecordPower;
  PowerSeen.clear();
  Time.skip = 0;
  SendSleep(stranger, true);
  logind_.prepareForSleep(true);
  logind_.prepareForSleep(false);
  ASSERT_TRUE(pumpUntil([] { return PowerSeen.size() >= 2; }));
  pumpAWhile();  // a stray signal would come meanwhile
  EXPECT_EQ(PowerSeen, (std::vector<std::pair<Bool, Int>>{{true, 0}, {false, 1}}));
}

// A stay-awake mode holds logind's sleep lock until the mode is 0 again; a change between
// non-zero modes keeps the same lock.
TEST_F(PowerWatch, StayAwakeHoldsTheSleepLock) {
  App.stayAwake(1);
  ASSERT_TRUE(pumpUntil([] { return PowerSleepHeld(); }));
  ASSERT_EQ(logind_.calls, (std::vector<std::string>{"sleep|Kelvor test|The program keeps the system awake|block"}));
  EXPECT_FALSE(FakeLogind::Released(logind_.locks[0]));
  App.stayAwake(2);
  pumpAWhile();
  EXPECT_EQ(logind_.calls.size(), 1u);
  EXPECT_TRUE(PowerSleepHeld());
  EXPECT_FALSE(FakeLogind::Released(logind_.locks[0]));
  App.stayAwake(0);
  EXPECT_FALSE(PowerSleepHeld());
  EXPECT_TRUE(FakeLogind::Released(logind_.locks[0]));
}

// A lock that comes after the mode went back to 0 is let go at once.
TEST_F(PowerWatch, LateLockIsLetGo) {
  App.stayAwake(1);
  App.stayAwake(0);
  ASSERT_TRUE(pumpUntil([&] { return !logind_.locks.empty() && FakeLogind::Released(logind_.locks[0]); }));
  EXPECT_FALSE(PowerSleepHeld());
}

// Without a system bus nothing is watched or held, and the log says so once.
TEST(PowerWatchWithoutBus, NothingWatched) {
  XNTest::TempFolder folder;
  XNTest::ScopedEnvironment env("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + folder / "none").c_str());
  XNTest::LogCapture log;
  PowerWatchStart();
  EXPECT_FALSE(PowerWatching());
  App.stayAwake(1);
  PowerPoll();
  EXPECT_FALSE(PowerSleepHeld());
  App.stayAwake(0);
  PowerWatchStop();
  EXPECT_EQ(log.count("Suspend and resume are not watched"), 1) << log.text();
}
