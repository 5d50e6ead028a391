/*
 * Exercises the graph of noise modules: linking modules into source slots, turning a graph into
 * numbered pipeline elements, and evaluating those by point or by row through a cache. Test
 * modules build counting elements, so the tests can tell not just whether a value is right but how
 * many times it was computed. The usual path is setSourceModule, then createElement for the wanted
 * dimension, then a cache made from the finished pipeline, then evaluation. Jobs, fatal stops and
 * the octave-based modules are checked after that.
 */
#include "NoiseModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "noise/NoiseTestSources.h"
#include "support/ExactText.h"
#include "support/NoiseEval.h"
#include "support/RecordedBoxes.h"

using namespace XN;
using namespace noise;

namespace {
// An element that counts its evaluations (points and rows) and gives the sum of its sources
// plus its own value.
template <typename BASE> struct CountingElement : BASE {
  // The counters are shared by all elements of one BASE, and so of one dimension, and they outlive
  // a single test. A test must set them to 0 before it counts.
  static inline Int evaluations = 0, rows = 0;
  std::vector<ElementSource<BASE>> sources;
  Dbl own;
  // The ids are the pipeline numbers of elements already built for the sources, one per slot, so
  // sources have to exist before their reader. The module's own value is copied here and not read
  // again.
  template <typename PIPE, typename MODULE> CountingElement(PIPE &pipe, const ULong *ids, const MODULE &m) : own(m.own) {
    for (UInt i = 0; i < m.getSourceCount(); i++) sources.emplace_back(pipe, ids[i]);
  }
  // Sources are read through the cache, which is what keeps a shared source from being evaluated
  // twice for one point.
  Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override {
    evaluations++;
    Dbl sum = own;
    for (const auto &s : sources) sum += s.value(p, cache);
    return sum;
  }
  // Only samples whose bit is set in the mask are written; the rest of out is left as it was. The
  // own value is stored first because the loop over the sources adds to it.
  void getRow(const Dbl *x, const Dbl *rest, RowMask mask, Dbl *out, const RowCache &cache) const override {
    rows++;
    ForRowSamples(mask, [&](Int i) { out[i] = own; });
    for (const auto &s : sources) {
      const Dbl *row = s.row(x, rest, mask, cache);
      ForRowSamples(mask, [&](Int i) { out[i] += row[i]; });
    }
  }
};

template <UInt SLOTS> struct Slots : SlotModule<SLOTS> {
  Dbl own = 1;
};
// The value sits in the Slots base because the element's constructor reads own from the module it
// is built from.
template <UInt SLOTS> struct TestModule : ModuleElements<Slots<SLOTS>, CountingElement> {
  explicit TestModule(Dbl own = 1) { this->own = own; }
};

// Widens char by char, which is correct for the plain ASCII messages used here.
std::u16string U(const char *text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }
}  // namespace

// Type numbers start at 1 and the name array at 0, hence the - 1: type 1 is TypeNames[0],
// "Perlin".
TEST(NoiseModule, TypeNamesAndIds) {
  EXPECT_STREQ(TypeNames[MODULE_MAXIMUM - 1], "Max");
  EXPECT_STREQ(TypeNames[MODULE_RIDGED_MULTI - 1], "Ridgedmulti");
  EXPECT_STREQ(TypeNames[0], "Perlin");
  EXPECT_STREQ(TypeNames[ModuleTypes - 1], "Voronoi");
  EXPECT_EQ(PerlinModule().getType(), 1);
  EXPECT_EQ(BillowModule().getType(), 2);
}

TEST(NoiseModule, LinkRulesRefuseWithParamBoxAndKeepSlots) {
  XNTest::RecordedBoxes boxes;
  TestModule<2> a, b, c;
  TestModule<1> d;
  PerlinModule perlin;
  // Sets up the chain in which c reads b and b reads a, so linking b or c into a would close a
  // loop of two or three modules.
  ASSERT_TRUE(b.setSourceModule(0, &a));
  ASSERT_TRUE(c.setSourceModule(0, &b));
  boxes.clear();
  struct Case {
    Module *target;
    UInt slot;
    Module *source;
    const char *text;
  } cases[] = {
      {&a, 2, &d, "Error out of range"},
      {&perlin, 0, &d, "Error out of range"},
      {&a, 0, nullptr, "Module is NULL, illegal operation"},
      {&a, 0, &a, "Module == this, illegal operation"},
      {&a, 0, &b, "Module can't walk tree, illegal operation"},  // A -> B -> A
      {&a, 1, &c, "Module can't walk tree, illegal operation"},  // A -> C -> B -> A
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.text);
    boxes.clear();
    // The slot is read only if it exists, since asking for one out of range shows a box of its own
    // and would spoil the count below.
    Module *before = k.slot < k.target->getSourceCount() ? k.target->getSourceModule(k.slot) : nullptr;
    EXPECT_FALSE(k.target->setSourceModule(k.slot, k.source));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, u"Param");
    EXPECT_EQ(boxes.shown()[0].text, U(k.text));
    EXPECT_FALSE(boxes.shown()[0].error);
    if (k.slot < k.target->getSourceCount()) {
      EXPECT_EQ(k.target->getSourceModule(k.slot), before);
    }
  }
  boxes.clear();
  EXPECT_EQ(a.getSourceModule(5), nullptr);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, u"Error out of range");

  // Sharing is allowed: one module in both slots, and in several modules.
  boxes.clear();
  EXPECT_TRUE(a.setSourceModule(0, &d));
  EXPECT_TRUE(a.setSourceModule(1, &d));
  EXPECT_TRUE(b.setSourceModule(1, &d));
  EXPECT_TRUE(boxes.shown().empty());
  // The search runs from a module towards its sources: c reaches d through b, while d has no way
  // back to c.
  EXPECT_TRUE(c.walkTree(&d));
  EXPECT_FALSE(d.walkTree(&c));
}

// Module a reads b and c, and both read d. The value is 1000 + (10 + 1) + (100 + 1) = 1112, so d
// counts twice in the sum although it has one element.
TEST(NoiseModule, DiamondBuildsEachModuleOnce) {
  TestModule<0> d(1);
  TestModule<1> b(10), c(100);
  TestModule<2> a(1000);
  ASSERT_TRUE(b.setSourceModule(0, &d));
  ASSERT_TRUE(c.setSourceModule(0, &d));
  ASSERT_TRUE(a.setSourceModule(0, &b));
  ASSERT_TRUE(a.setSourceModule(1, &c));
  Pipeline2D pipe;
  ULong top = a.createElement2D(pipe);
  EXPECT_EQ(pipe.elements(), 4u);
  EXPECT_EQ(top, 3u);  // sources first: d 0, b 1, c 2, a 3
  // Building again in the same pipeline returns the existing numbers and adds no elements.
  EXPECT_EQ(a.createElement2D(pipe), top);
  EXPECT_EQ(d.createElement2D(pipe), 0u);
  EXPECT_EQ(pipe.elements(), 4u);

  CacheHolder cache(pipe.createCache());
  Dbl p[2] = {0, 0};  // a fresh cache computes even at the origin
  CountingElement<PipelineElement2D>::evaluations = 0;
  EXPECT_EQ(getElementValue2D(pipe.getElement(top), top, p, cache.get()), 1112.0);
  EXPECT_EQ(CountingElement<PipelineElement2D>::evaluations, 4);  // d's second read is a cache hit
  EXPECT_EQ(getElementValue2D(pipe.getElement(top), top, p, cache.get()), 1112.0);
  EXPECT_EQ(CountingElement<PipelineElement2D>::evaluations, 4);
  // Only y differs from the cached point, and that alone must make all four elements compute
  // again.
  Dbl q[2] = {0, 1};
  getElementValue2D(pipe.getElement(top), top, q, cache.get());
  EXPECT_EQ(CountingElement<PipelineElement2D>::evaluations, 8);

  // The row form: d's row is read twice but computed once per row evaluation.
  const Dbl x[3] = {0, 0.5, -1}, y = 1;
  Dbl out[3];
  // Both passes use the same coordinates and still compute four rows each: a row evaluation does
  // not reuse the rows of the one before.
  for (Int pass = 0; pass < 2; pass++) {
    CountingElement<PipelineElement2D>::rows = 0;
    pipe.getRow(*pipe.getElement(top), x, &y, 3, out, cache.get());
    EXPECT_EQ(CountingElement<PipelineElement2D>::rows, 4);
    for (Dbl v : out) EXPECT_EQ(v, 1112.0);
  }
}

TEST(NoiseModule, RowFormWithoutOneOfItsOwnLoopsThePointForm) {
  // Both slots read the leaf's row, which is computed once per row evaluation, point by point.
  XNTest::LinearSource leaf(0.5, 2, 1);  // 0.5 + 2x + y
  TestModule<2> sum(0);
  ASSERT_TRUE(sum.setSourceModule(0, &leaf));
  ASSERT_TRUE(sum.setSourceModule(1, &leaf));
  Pipeline2D pipe;
  const PipelineElement2D &top = *pipe.getElement(sum.createElement2D(pipe));
  CacheHolder cache(pipe.createCache());
  const Dbl x[5] = {0, 0.25, 0.5, 1, -1}, y = 0.5;
  Dbl out[5];
  for (Int pass = 0; pass < 2; pass++) {  // every row evaluation starts afresh
    leaf.evaluations = 0;
    pipe.getRow(top, x, &y, 5, out, cache.get());
    EXPECT_EQ(leaf.evaluations, 5);
    for (Int i = 0; i < 5; i++) EXPECT_EQ(out[i], 2 * (0.5 + 2 * x[i] + y));
  }

  // Asked for some samples, then for others, a row computes each sample once.
  const RowCache rows = pipe.rowCache(cache.get());
  // Forgets the samples left by the loop above, so the count starts from an empty row.
  rows.clearRows();
  leaf.evaluations = 0;
  const PipelineElement2D *element = pipe.getElement(0);  // sources first: the leaf is 0
  ElementRow(element, 0, x, &y, 0b00101, rows);
  EXPECT_EQ(leaf.evaluations, 2);
  // The first mask asked for samples 0 and 2, this one for 0, 1, 2 and 4. Only 1 and 4 are new,
  // which takes the count from 2 to 4. Sample 3 was not requested, so its place in the row must
  // not be read.
  const Dbl *row = ElementRow(element, 0, x, &y, 0b10111, rows);
  EXPECT_EQ(leaf.evaluations, 4);
  for (Int i : {0, 1, 2, 4}) EXPECT_EQ(row[i], 0.5 + 2 * x[i] + y);
}

TEST(NoiseModule, DeepSharedChainLinksBuildsAndEvaluatesEachModuleOnce) {
  // Each module takes the one before in both slots: 2^200 paths lead from the top to the leaf,
  // yet linking, the cycle search, building and evaluating look at every module once.
  constexpr Int Depth = 200;
  // The leaf gives 1 and the links add nothing of their own, so each level doubles the value. The
  // top is 2^200, which a double holds exactly.
  TestModule<0> leaf(1);
  std::vector<std::unique_ptr<TestModule<2>>> chain;
  Module *below = &leaf;
  for (Int i = 0; i < Depth; i++) {
    chain.push_back(std::make_unique<TestModule<2>>(0));
    ASSERT_TRUE(chain.back()->setSourceModule(0, below));
    ASSERT_TRUE(chain.back()->setSourceModule(1, below));
    below = chain.back().get();
  }
  TestModule<0> elsewhere;
  EXPECT_FALSE(below->walkTree(&elsewhere));  // the whole graph searched in vain
  EXPECT_TRUE(below->walkTree(&leaf));
  // Created after the chain is linked, so the one box expected is the refusal of the link that
  // would close the cycle. Finding that cycle means searching the graph from the top down to the
  // first link; following each path separately would not finish.
  XNTest::RecordedBoxes boxes;
  EXPECT_FALSE(chain.front()->setSourceModule(0, below));  // would close a cycle
  EXPECT_EQ(boxes.shown().size(), 1u);

  Pipeline2D pipe;
  ULong top = below->createElement2D(pipe);
  EXPECT_EQ(pipe.elements(), ULong(Depth + 1));
  EXPECT_EQ(top, ULong(Depth));
  CacheHolder cache(pipe.createCache());
  CountingElement<PipelineElement2D>::evaluations = 0;
  const Dbl p[2] = {0.5, 0.25};
  EXPECT_EQ(getElementValue2D(pipe.getElement(top), top, p, cache.get()), std::ldexp(1.0, Depth));
  EXPECT_EQ(CountingElement<PipelineElement2D>::evaluations, Depth + 1);
}

TEST(NoiseModule, SameSourceInBothSlotsComputedOncePerPoint) {
  TestModule<0> leaf(2);
  TestModule<2> sum(0);
  ASSERT_TRUE(sum.setSourceModule(0, &leaf));
  ASSERT_TRUE(sum.setSourceModule(1, &leaf));
  Pipeline3D pipe;
  ULong top = sum.createElement3D(pipe);
  EXPECT_EQ(pipe.elements(), 2u);
  CacheHolder cache(pipe.createCache());
  CountingElement<PipelineElement3D>::evaluations = 0;
  for (Int i = 0; i < 5; i++) {
    Dbl p[3] = {Dbl(i), 0.5, -1};
    // Calling getValue on the top element goes past the cache for that element, so it is evaluated
    // for each call, while its two reads of the leaf go through the cache and cost one evaluation.
    EXPECT_EQ(pipe.getElement(top)->getValue(p, cache.get()), 4.0);
  }
  EXPECT_EQ(CountingElement<PipelineElement3D>::evaluations, 10);  // top itself read directly 5 times + leaf 5 times

  // A NaN coordinate never matches the cached point: evaluated anew each time.
  Pipeline1D line;
  ULong id = leaf.createElement1D(line);
  CacheHolder c1(line.createCache());
  CountingElement<PipelineElement1D>::evaluations = 0;
  for (Int i = 0; i < 3; i++) getElementValue1D(line.getElement(id), id, std::nan(""), c1.get());
  EXPECT_EQ(CountingElement<PipelineElement1D>::evaluations, 3);
  for (Int i = 0; i < 3; i++) getElementValue1D(line.getElement(id), id, 0.25, c1.get());
  EXPECT_EQ(CountingElement<PipelineElement1D>::evaluations, 4);
  line.clearCache(c1.get());
  getElementValue1D(line.getElement(id), id, 0.25, c1.get());
  EXPECT_EQ(CountingElement<PipelineElement1D>::evaluations, 5);
}

TEST(NoiseModule, JobsRunInOrderWithOneCache) {
  // A local struct cannot use the automatic variables of its function, so the log and the first
  // cache are static. Statics survive a repeated run, which is why both are reset below.
  static std::string log;
  static const CacheEntry *first_cache;
  struct Job : PipelineJob {
    char name;
    explicit Job(char n) : name(n) {}
    ~Job() override { log += '~'; }
    void execute(CacheEntry *cache) override {
      if (!first_cache) first_cache = cache;
      EXPECT_EQ(cache, first_cache);
      log += name;
    }
    void reportProgress() override { log += '+'; }
  };
  log.clear();
  first_cache = nullptr;
  Pipeline2D pipe;
  pipe.executeJobs();  // an empty queue does nothing
  EXPECT_EQ(log, "");
  // The pipeline owns the jobs from here on. The log shows the order for each: execute, report
  // progress, destroy, and only then the next job.
  pipe.addJob(new Job('a'));
  pipe.addJob(new Job('b'));
  pipe.addJob(new Job('c'));
  pipe.executeJobs();
  EXPECT_EQ(log, "a+~b+~c+~");
  log.clear();
  {
    Pipeline2D dropped;
    dropped.addJob(new Job('x'));
  }
  EXPECT_EQ(log, "~");  // jobs never run are destroyed with the pipeline
}

using NoiseModuleDeathTest = ::testing::Test;

// Slot 1 of add stays empty, so linking succeeds and the stop comes when the element is built.
// Each statement runs in a child process, which leaves the objects here usable for the next check.
// In the patterns that end in a digit range, the number after "Line:" is left open so that moving
// code does not break the test.
TEST(NoiseModuleDeathTest, FatalStopsNameFileAndLine) {
  TestModule<2> add;
  TestModule<0> leaf;
  ASSERT_TRUE(add.setSourceModule(0, &leaf));
  EXPECT_EXIT(
      {
        Pipeline2D pipe;
        add.createElement2D(pipe);
      },
      ::testing::ExitedWithCode(255), "Module\\(unknown\\)\nFile: \"noise/headers/NoiseModule\"\nLine: [0-9]+");
  EXPECT_EXIT(Pipeline2D().getElement(0), ::testing::ExitedWithCode(255),
              "Error, out of range\nFile: \"noise/Source/NoisePipeline\"\nLine: [0-9]+");
  EXPECT_EXIT(Pipeline2D().addElement(&leaf, nullptr), ::testing::ExitedWithCode(255),
              XNTest::ExactText("element is null, illegal operation\nFile: \"noise/Source/NoisePipeline\""));
  EXPECT_EXIT(Pipeline2D().addElement(nullptr, new PipelineElement2D), ::testing::ExitedWithCode(255),
              XNTest::ExactText("parent is null, illegal operation\nFile: \"noise/Source/NoisePipeline\""));
  EXPECT_EXIT(Pipeline3D().addJob(nullptr), ::testing::ExitedWithCode(255),
              XNTest::ExactText("job is null, illegal operation\nFile: \"noise/Source/NoisePipeline\""));
}

TEST(NoisePerlinModule, GoldenPoints) {
  PerlinModule perlin;
  BillowModule billow;
  // Gradient noise is zero at the origin for these three qualities, whatever the seed. Billow then
  // gives 0.5 minus the amplitudes 1 + 1/2 + ... + 1/32, which is -1.46875.
  for (Int q = 0; q <= 2; q++) {
    for (Int seed : {0, 7, -3}) {
      perlin.setQuality(q);
      perlin.setSeed(seed);
      billow.setQuality(q);
      billow.setSeed(seed);
      EXPECT_EQ(XNTest::Eval2D(perlin, 0, 0), 0.0);
      EXPECT_EQ(XNTest::Eval3D(perlin, 0, 0, 0), 0.0);
      EXPECT_EQ(XNTest::Eval2D(billow, 0, 0), -1.46875);
      EXPECT_EQ(XNTest::Eval3D(billow, 0, 0, 0), -1.46875);
    }
  }
  // With no octaves the result is the start value of the sum, 0 or 0.5, and does not depend on the
  // point.
  perlin.setOctaveCount(0);
  billow.setOctaveCount(0);
  EXPECT_EQ(XNTest::Eval1D(perlin, 3.7), 0.0);
  EXPECT_EQ(XNTest::Eval2D(perlin, 3.7, -1.2), 0.0);
  EXPECT_EQ(XNTest::Eval3D(billow, 3.7, -1.2, 9), 0.5);
}

TEST(NoisePerlinModule, ElementCopiesParametersAtBuildTime) {
  PerlinModule m;
  m.setQuality(QUALITY_FAST_MEDIUM);
  m.setSeed(10);
  m.setOctaveCount(4);
  // At integral points every octave stays integral: amplitude * 1.06 (the halved scale) * the
  // value-table entry of the octave's corner, octave i with seed 10 + i.
  Dbl expect = 0, amplitude = 1;
  // Shifting by i doubles the coordinates once per octave, in step with the frequency. The new
  // term is added to the running sum in the order the kernel uses, because the comparison is
  // exact.
  for (Int i = 0; i < 4; i++, amplitude *= 0.5) expect = amplitude * (CoherentNoise2D(3 << i, 5 << i, 10 + i, 4) * 1.06) + expect;
  Pipeline2D pipe;
  ULong id = m.createElement2D(pipe);
  m.setOctaveCount(1);  // later changes do not reach the element
  CacheHolder cache(pipe.createCache());
  Dbl p[2] = {3, 5};
  EXPECT_EQ(pipe.getElement(id)->getValue(p, cache.get()), expect);
  // The module itself now has one octave, so a fresh element gives another value; this shows that
  // the equality above came from the copied parameters.
  EXPECT_NE(XNTest::Eval2D(m, 3, 5), expect);
}

TEST(NoisePerlinModule, NegativeOctaveCountMakesNoOctaves) {
  // Only a damaged graph file holds a negative count; as a table size it would be billions.
  PerlinModule perlin;
  BillowModule billow;
  RidgedMultiModule ridged;
  perlin.setOctaveCount(-1);
  billow.setOctaveCount(INT32_MIN);
  ridged.setOctaveCount(-5);
  EXPECT_EQ(XNTest::Eval2D(perlin, 0.3, 0.7), 0.0);
  EXPECT_EQ(XNTest::Eval3D(billow, 0.3, 0.7, 2), 0.5);
  // No fixed result is written down for the ridged sum without octaves. The count 0 supplies the
  // reference, and a negative count has to give the same value.
  ridged.setOctaveCount(0);
  Dbl none = XNTest::Eval2D(ridged, 0.3, 0.7);
  ridged.setOctaveCount(-5);
  EXPECT_EQ(XNTest::Eval2D(ridged, 0.3, 0.7), none);
}
