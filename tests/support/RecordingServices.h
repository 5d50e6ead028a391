#pragma once
// Recording fakes of the services the application's spine calls: the display driver, the
// renderer, physics, the world, sound, sockets, the archive set and the GUI overlay. Each call
// appends its name to one shared list, so a test sees the order of the steps across services.
// They install themselves while they live (one at a time). The display can be told to fail
// create, to fail given presents, to fail resets and to present off the main thread; the
// archive set can refuse archives.
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "application/EmbeddedPaks.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/GuiOverlay.h"
#include "net/SocketStart.h"
#include "physics/Physics.h"
#include "sound/Sound.h"
#include "world/WorldShell.h"

namespace XNTest {
class RecordingServices {
 public:
  RecordingServices() {
    Current() = this;
    XN::D.use(&display_);
    XN::Renderer.use(&renderer_);
    XN::Physics.use(&physics_);
    XN::WorldShell.use(&world_);
    XN::SoundCallsSet(&sound_);
    XN::SocketCallsSet(&sockets_);
    XN::ArchiveSetCallsSet(&archives_);
    XN::GuiOverlaySet(Overlay);
  }
  ~RecordingServices() {
    XN::D.use(nullptr);
    XN::Renderer.use(nullptr);
    XN::Physics.use(nullptr);
    XN::WorldShell.use(nullptr);
    XN::SoundCallsSet(nullptr);
    XN::SocketCallsSet(nullptr);
    XN::ArchiveSetCallsSet(nullptr);
    XN::GuiOverlaySet(nullptr);
    Current() = nullptr;
  }
  RecordingServices(const RecordingServices &) = delete;
  RecordingServices &operator=(const RecordingServices &) = delete;

  // Installs the display again: a test program's services are built by a static initialiser,
  // which may run before D's own.
  void installDisplay() { XN::D.use(&display_); }

  // Appends a call (with echo, also writes it as a line to standard output); any thread.
  void record(const std::string &call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    if (echo) {
      std::string line = call + "\n";
      ssize_t written = write(1, line.data(), line.size());
      (void)written;  // a test reads what arrives
    }
  }
  // The calls recorded since the last take.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(calls_);
    return out;
  }
  std::thread::id flipThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return flip_thread_;
  }

  // Behaviour, set before the calls.
  bool echo = false;
  bool create_result = true;
  bool off_thread = false;             // presents on the frame-sync thread
  std::vector<bool> flip_results;      // results of the coming presents, in order (then true)
  XN::Int reset_result = XN::RESET_OK;
  bool archives_load = true;           // the archive set accepts the bytes
  std::vector<std::string> archives;   // the bytes of each archive added
  std::atomic<bool> flip_hold{false};  // set by the test: presents wait until it is cleared

 private:
  static RecordingServices *&Current() {
    static RecordingServices *current = nullptr;
    return current;
  }
  static void Overlay() { Current()->record("gui overlay"); }

  struct Display : XN::DisplayDriver {
    RecordingServices &r;
    explicit Display(RecordingServices &r) : r(r) {}
    bool create(XN::Display &d) override {
      r.record("display create");
      return r.create_result && XN::DisplayDriver::create(d);
    }
    void del(XN::Display &d) override {
      r.record("display del");
      XN::DisplayDriver::del(d);
    }
    XN::Int mode(XN::Display &d, XN::Int w, XN::Int h, XN::Int full) override {
      r.record("display mode " + std::to_string(w) + "x" + std::to_string(h));
      return XN::DisplayDriver::mode(d, w, h, full);
    }
    bool flip() override {
      while (r.flip_hold) std::this_thread::yield();  // a flag, not a lock: no order against the display lock
      bool result = true;
      {
        std::lock_guard<std::mutex> lock(r.mutex_);
        if (!r.flip_results.empty()) {
          result = r.flip_results.front();
          r.flip_results.erase(r.flip_results.begin());
        }
        r.flip_thread_ = std::this_thread::get_id();
      }
      r.record(result ? "flip" : "flip failed");
      return result;
    }
    XN::Int reset() override {
      r.record("reset");
      return r.reset_result;
    }
    void finish() override { r.record("finish"); }
    void fadeUpdate() override { r.record("fade update"); }
    void fadeDraw() override { r.record("fade draw"); }
    void setFade(XN::Flt time, bool capture_now) override {
      r.record("set fade " + std::to_string(int(time * 1000)) + (capture_now ? " now" : ""));
    }
    void viewRect(const XN::RectI *rect) override { r.record(rect ? "view rect" : "view rect all"); }
    void clearRenderTargetPool(XN::Flt grey) override { r.record("clear targets " + std::to_string(int(grey))); }
    bool presentsOffThread() const override { return r.off_thread; }
  } display_{*this};

  struct Renderer : XN::RendererCalls {
    RecordingServices &r;
    explicit Renderer(RecordingServices &r) : r(r) {}
    void update() override { r.record("renderer update"); }
    void setTargets(bool stereo) override { r.record(stereo ? "renderer stereo targets" : "renderer targets"); }
    void bindTargets() override { r.record("renderer bind"); }
    void stereoOutput() override { r.record("renderer stereo output"); }
    void endFrame() override { r.record("renderer end frame"); }
    void releaseTargets() override { r.record("renderer release"); }
  } renderer_{*this};

  struct Physics : XN::PhysicsCalls {
    RecordingServices &r;
    explicit Physics(RecordingServices &r) : r(r) {}
    void simulateSteps() override { r.record("physics steps"); }
    void del() override { r.record("physics del"); }
  } physics_{*this};

  struct World : XN::WorldCalls {
    RecordingServices &r;
    explicit World(RecordingServices &r) : r(r) {}
    void del(bool release_held) override { r.record(release_held ? "world del release" : "world del"); }
    void delayRemoveNow() override { r.record("world remove now"); }
  } world_{*this};

  struct Sound : XN::SoundCalls {
    RecordingServices &r;
    explicit Sound(RecordingServices &r) : r(r) {}
    bool init() override {
      r.record("sound init");
      return true;
    }
    void shut() override { r.record("sound shut"); }
    void callbacksSet() override { r.record("sound callbacks"); }
    void threadWake() override { r.record("sound wake"); }
    void speedChanged() override { r.record("sound speed"); }
  } sound_{*this};

  struct Sockets : XN::SocketCalls {
    RecordingServices &r;
    explicit Sockets(RecordingServices &r) : r(r) {}
    void init() override { r.record("socket init"); }
    void shut() override { r.record("socket shut"); }
    void sqliteRegister() override { r.record("sqlite register"); }
  } sockets_{*this};

  struct Archives : XN::ArchiveSetCalls {
    RecordingServices &r;
    explicit Archives(RecordingServices &r) : r(r) {}
    bool addMem(const XN::Byte *data, XN::Long size) override {
      r.record("archive add");
      r.archives.emplace_back(reinterpret_cast<const char *>(data), size_t(size));
      return r.archives_load;
    }
    void rebuild() override { r.record("archive rebuild"); }
    void del() override { r.record("archive del"); }
  } archives_{*this};

  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::thread::id flip_thread_;
};
}  // namespace XNTest
