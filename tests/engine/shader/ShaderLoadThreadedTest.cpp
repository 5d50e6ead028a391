// Shader files loaded through the "Shader" cache on a worker while the main thread draws with a
// technique of another file, as the terrain world's workers choose their techniques: the load
// (also one that fails part-way through the techniques) reads nothing the drawing writes, and a
// technique the worker chose links at the main thread's first begin of it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "math/Vec4.h"
#include "shader/Shader.h"
#include "support/ShaderFiles.h"
#include "thread/Thread.h"

using namespace XN;

namespace {
// The recording device owning only the thread that made it: a technique validated on another
// thread is provisional.
class ShaderLoadThreadedDevice : public XNTest::RecordingShaderDevice {
 public:
  Bool ownsThread() const override { return std::this_thread::get_id() == owner_; }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

// The worker's side: the file through the cache, technique "B" chosen, then the worker stays until
// the main thread has drawn a few times more, so the drawing meets the load while both threads
// live (the flags are relaxed: they order nothing between the two).
struct ShaderLoadJob {
  const char16_t *file;
  Shader *shader = nullptr;
  ShaderTech *tech = nullptr;
  std::atomic<Bool> loaded{false};
  std::atomic<Int> drawsAfter{0};
};

Bool ShaderLoadOnWorker(Thread &thread) {
  ShaderLoadJob &job = *static_cast<ShaderLoadJob *>(thread.user());
  job.shader = Shaders.get(job.file);
  if (job.shader) job.tech = job.shader->findTech(Str8("B"));
  job.loaded.store(true, std::memory_order_relaxed);
  while (job.drawsAfter.load(std::memory_order_relaxed) < 3) std::this_thread::yield();
  return false;
}
}  // namespace

TEST(ShaderLoadThreaded, AWorkerLoadsAFileWhileTheMainThreadDraws) {
  XNTest::ForgetShaderParams({"SltParam"});
  {
    ShaderLoadThreadedDevice device;
    XNTest::ShaderTables tables;
    tables.param("SltParam", 16, 16, 0, {{0, 0, 16}});
    ASSERT_TRUE(tables.save("SltFirst", {"v"}, {"p"}, {{"A", 0, 0, {}, {{"SltParam", 0, 1, 0}}, {}}}));
    ASSERT_TRUE(tables.save("SltSecond", {"v2"}, {"p2"}, {{"B", 0, 0, {}, {}, {{"SltParam", 0, 1, 0}}}}));
    // The second file cut in its technique's last binding: the load fails after reading the technique's name.
    XNTest::Bytes cut = XNTest::ReadBytes(tables.folder / "SltSecond");
    cut.resize(cut.size() - 4);
    XNTest::WriteBytes(tables.folder / "SltCut", cut);

    ShaderTech *a = Shaders.require(u"SltFirst")->findTech(Str8("A"));
    ASSERT_NE(a, nullptr);
    ShaderParam &param = *ShaderParams.find(Str8("SltParam"));
    struct Case {
      const char16_t *file;
      Bool loads;
    } cases[] = {{u"SltSecond", true}, {u"SltCut", false}};
    for (const Case &c : cases) {
      const std::string what = c.loads ? "SltSecond" : "SltCut";
      ShaderLoadJob job{c.file};
      Int draws = 0;
      {
        Thread worker(ShaderLoadOnWorker, &job);
        do {
          param.set(Vec4(Flt(draws), 0, 0, 1));
          a->begin();
          a->commit();
          draws++;
          if (job.loaded.load(std::memory_order_relaxed)) job.drawsAfter.fetch_add(1, std::memory_order_relaxed);
        } while (!worker.wait(0));
      }
      EXPECT_GT(draws, 0) << what;
      EXPECT_EQ(job.shader != nullptr, c.loads) << what;
      EXPECT_EQ(job.tech != nullptr, c.loads) << what;
      EXPECT_EQ(CurrentShaderTech, a) << what;
      if (!job.tech) continue;
      EXPECT_EQ(job.tech->program, 0u) << "chosen off the device's thread, linked at its first begin";
      device.take();
      job.tech->begin();
      const std::vector<std::string> calls = device.take();
      ASSERT_GE(calls.size(), 2u);
      EXPECT_EQ(calls[0], "program");
      EXPECT_EQ(calls[1], "use " + std::to_string(job.tech->program));
      EXPECT_EQ(CurrentShaderTech, job.tech);
    }
    Shaders.del();
    EXPECT_EQ(CurrentShaderTech, nullptr);
  }
  XNTest::ForgetShaderParams({"SltParam"});
}
