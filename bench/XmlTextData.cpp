// Reading generated XML and JSON documents of 1 MB and 10 MB (rates in bytes per second), next
// to pugixml and nlohmann-json on the same bytes: each builds its whole tree from the text, as
// the engine's readers do. BM_Scaling reads both sizes with the engine's readers and fails
// when 10 MB takes more than 12 times the processor time of 1 MB (a reader that copies or
// searches more than it should grows faster than the text).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>

#include "file/TextData.h"
#include "file/TextFile.h"
#include "file/XmlData.h"

using namespace XN;

namespace {
constexpr size_t MB = 1 << 20;

// Items with attributes, entities, words and a child element until the text reaches size.
std::string GenerateXml(size_t size) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doc version=\"1\">\n";
  for (Int i = 0; text.size() < size; i++) {
    std::string n = std::to_string(i);
    text += "  <item id=\"" + n + "\" name=\"item " + n + "\" kind=\"a &amp; b\">\n";
    text += "    words of item " + n + " &lt;here&gt;\n";
    text += "    <pos x=\"" + std::to_string(i % 977) + ".5\" y=\"-" + n + "e3\"/>\n";
    text += "    <!-- comment " + n + " -->\n  </item>\n";
  }
  return text + "</doc>\n";
}

// An object holding an array of objects with numbers, strings with escapes, arrays and objects.
std::string GenerateJson(size_t size) {
  std::string text = "{\"version\": 1, \"items\": [\n";
  for (Int i = 0; text.size() < size; i++) {
    std::string n = std::to_string(i);
    if (i) text += ",\n";
    text += "  {\"id\": " + n + ", \"name\": \"item " + n + "\", \"tags\": [\"a\", \"b\", true, null], ";
    text += "\"pos\": {\"x\": " + std::to_string(i % 977) + ".5, \"y\": -" + n + "}, \"text\": \"say \\\"hi\\\" \\u0041\"}";
  }
  return text + "\n]}\n";
}

const std::string &XmlText(Int mb) {
  static const std::string one = GenerateXml(MB), ten = GenerateXml(10 * MB);
  return mb == 1 ? one : ten;
}

const std::string &JsonText(Int mb) {
  static const std::string one = GenerateJson(MB), ten = GenerateJson(10 * MB);
  return mb == 1 ? one : ten;
}

Bool EngineXml(const std::string &text) {
  TextFile f;
  f.readMem(text.data(), Int(text.size()), TEXT_UTF8);
  XmlData xml;
  return xml.load(f) && xml.nodes.elms() == 1;
}

Bool EngineJson(const std::string &text) {
  TextFile f;
  f.readMem(text.data(), Int(text.size()), TEXT_UTF8);
  TextData data;
  return data.loadJSON(f) && data.nodes.elms() == 1;
}

// One untimed read first, so the first timed one does not pay for the memory the process has
// yet to take from the system (the 10 MB runs are few).
template <typename Read> void ReadDocument(benchmark::State &state, const std::string &text, Read read) {
  read(text);
  for (auto _ : state) {
    if (!read(text)) {
      state.SkipWithError("the document did not load");
      break;
    }
  }
  state.SetBytesProcessed(Long(state.iterations()) * Long(text.size()));
}

void BM_EngineXml(benchmark::State &state) { ReadDocument(state, XmlText(Int(state.range(0))), EngineXml); }
void BM_PugiXml(benchmark::State &state) {
  ReadDocument(state, XmlText(Int(state.range(0))), [](const std::string &text) {
    pugi::xml_document doc;
    return bool(doc.load_buffer(text.data(), text.size()));
  });
}
void BM_EngineJson(benchmark::State &state) { ReadDocument(state, JsonText(Int(state.range(0))), EngineJson); }
void BM_NlohmannJson(benchmark::State &state) {
  ReadDocument(state, JsonText(Int(state.range(0))), [](const std::string &text) {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    return !doc.is_discarded();
  });
}

// Processor seconds of this thread for one read of the text (steadier than wall time on a
// shared machine).
template <typename Read> Dbl ReadSeconds(const std::string &text, Read read) {
  auto now = [] {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return Dbl(t.tv_sec) + Dbl(t.tv_nsec) * 1e-9;
  };
  Dbl start = now();
  benchmark::DoNotOptimize(read(text));
  return now() - start;
}

// The fastest of the iterations' reads at each size, 10 MB over 1 MB.
void BM_Scaling(benchmark::State &state) {
  Dbl xml[2] = {1e30, 1e30}, json[2] = {1e30, 1e30};
  for (auto _ : state) {
    for (Int i = 0; i < 2; i++) {
      Int mb = i ? 10 : 1;
      xml[i] = std::min(xml[i], ReadSeconds(XmlText(mb), EngineXml));
      json[i] = std::min(json[i], ReadSeconds(JsonText(mb), EngineJson));
    }
  }
  Dbl xml_ratio = xml[1] / xml[0], json_ratio = json[1] / json[0];
  state.counters["xml_10MB_over_1MB"] = xml_ratio;
  state.counters["json_10MB_over_1MB"] = json_ratio;
  if (xml_ratio > 12 || json_ratio > 12) state.SkipWithError("10 MB took more than 12 times as long as 1 MB");
}

BENCHMARK(BM_EngineXml)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiXml)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineJson)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannJson)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scaling)->Iterations(5)->Unit(benchmark::kMillisecond);
}  // namespace
