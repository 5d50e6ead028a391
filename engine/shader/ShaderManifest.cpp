/*
 * Reads a manifest line by line and builds the list of techniques. For a tech line ParseStages
 * fills one prototype with entries and defines, then AddFamily expands the name template through
 * ShaderExpandName and appends a copy of the prototype per name, adding the defines that the
 * name's groups chose. Placeholders go through AddFamily with a prototype that has no stages. The
 * first statement that fails ends the reading, and manifest keeps what was added before it.
 */
#include "shader/ShaderManifest.h"

#include <sstream>

#include "shader/ShaderText.h"

namespace XN {
namespace {
struct Group {
  std::vector<std::string> texts;
  std::vector<std::string> values;  // the define's value per text; empty: left undefined
  std::string define;
};

// The group at text[pos] ('(' or '<'), pos moved past it.
Bool ParseGroup(const std::string &text, size_t &pos, Group &g) {
  char close = text[pos] == '(' ? ')' : '>';
  size_t end = text.find(close, pos);
  if (end == std::string::npos) return false;
  std::string body = text.substr(pos + 1, end - pos - 1);
  pos = end + 1;
  size_t colon = body.find(':');
  if (colon != std::string::npos) {
    g.define = body.substr(colon + 1);
    body.resize(colon);
    if (g.define.empty() || !ShaderIdStart(g.define[0])) return false;
  }
  // The range includes both ends and covers at most 1000 numbers: <1-3> gives 1, 2 and 3, each
  // number being both the text and the define's value.
  if (close == '>') {
    size_t dash = body.find('-');
    Int lo, hi;
    if (dash == std::string::npos || !ShaderDecimal(body.substr(0, dash), lo) || !ShaderDecimal(body.substr(dash + 1), hi) || lo > hi || hi - lo > 999)
      return false;
    for (Int n = lo; n <= hi; n++) g.texts.push_back(std::to_string(n)), g.values.push_back(std::to_string(n));
    return true;
  }
  std::stringstream parts(body);
  for (std::string part; std::getline(parts, part, '|');) g.texts.push_back(part);
  // getline yields nothing after a final '|', so the empty last choice of "A|" is added by hand;
  // without it the group would count as a single optional text.
  if (body.empty() || body.back() == '|') g.texts.push_back({});
  if (g.texts.size() == 1) {
    // A lone text means absent or present: (F:FOG) becomes "" without a define and "F" with FOG 1.
    g.texts.insert(g.texts.begin(), std::string());
    g.values = {"", "1"};
  } else {
    for (size_t i = 0; i < g.texts.size(); i++) g.values.push_back(std::to_string(i));
  }
  return true;
}

Bool ParseDefine(const std::string &word, ShaderDefine &d) {
  size_t eq = word.find('=');
  d.name = word.substr(0, eq);
  d.value = eq == std::string::npos ? "1" : word.substr(eq + 1);
  if (d.name.empty() || !ShaderIdStart(d.name[0])) return false;
  for (char c : d.name)
    if (!ShaderIdChar(c)) return false;
  return true;
}

// "vs ENTRY DEFINES... ps ENTRY DEFINES..." from words[i].
Bool ParseStages(const std::vector<std::string> &words, size_t i, ShaderManifestTech &t) {
  // Stays null until the first vs or ps, so a define ahead of both is refused. The two stages may
  // come in either order.
  ShaderStageSpec *stage = nullptr;
  Bool seen_vs = false, seen_ps = false;
  for (; i < words.size(); i++) {
    const std::string &w = words[i];
    if ((w == "vs" && !seen_vs) || (w == "ps" && !seen_ps)) {
      (w == "vs" ? seen_vs : seen_ps) = true;
      stage = w == "vs" ? &t.vs : &t.ps;
      if (++i >= words.size()) return false;
      stage->entry = words[i];
      continue;
    }
    ShaderDefine d;
    if (!stage || !ParseDefine(w, d)) return false;
    stage->defines.push_back(d);
  }
  return seen_vs && seen_ps;
}

Bool AddFamily(const std::string &name_template, const ShaderManifestTech &proto, ShaderManifest &m) {
  std::vector<ShaderNameVariant> names;
  if (!ShaderExpandName(name_template, names)) return false;
  for (const ShaderNameVariant &n : names) {
    ShaderManifestTech t = proto;
    t.name = n.name;
    // Group defines come after the stage's own, and ShaderPreprocess lets the last definition of a
    // name win.
    for (const ShaderDefine &d : n.defines) t.vs.defines.push_back(d), t.ps.defines.push_back(d);
    m.techs.push_back(std::move(t));
  }
  return true;
}
}  // namespace

Bool ShaderExpandName(const std::string &name_template, std::vector<ShaderNameVariant> &out) {
  // Starts from one empty name, which each group multiplies. Blur(X|Y:AXIS)(H:HIGH) grows to BlurX
  // and BlurY, then to BlurX, BlurXH, BlurY and BlurYH, so the last group varies fastest.
  std::vector<ShaderNameVariant> names = {{}};
  for (size_t pos = 0; pos < name_template.size();) {
    char c = name_template[pos];
    if (c != '(' && c != '<') {
      if (!ShaderIdChar(c)) return false;
      for (ShaderNameVariant &n : names) n.name += c;
      pos++;
      continue;
    }
    Group g;
    if (!ParseGroup(name_template, pos, g)) return false;
    std::vector<ShaderNameVariant> grown;
    for (const ShaderNameVariant &n : names)
      for (size_t i = 0; i < g.texts.size(); i++) {
        ShaderNameVariant v = n;
        v.name += g.texts[i];
        if (!g.define.empty() && !g.values[i].empty()) v.defines.push_back({g.define, g.values[i]});
        grown.push_back(std::move(v));
      }
    names = std::move(grown);
  }
  // A template made of optional groups alone can yield an empty name, which refuses the whole
  // template.
  for (ShaderNameVariant &n : names)
    if (n.name.empty()) return false;
  out = std::move(names);
  return true;
}

Bool ShaderManifestRead(const std::string &text, ShaderManifest &manifest, std::string &error) {
  manifest = {};
  std::stringstream lines(text);
  Int number = 0;
  for (std::string line; std::getline(lines, line);) {
    number++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::stringstream split(line);
    std::vector<std::string> words;
    for (std::string w; split >> w;) words.push_back(w);
    if (words.empty() || words[0][0] == '#') continue;
    Bool ok = words.size() >= 2;
    if (ok && words[0] == "source") {
      size_t at = line.find("source") + 6;
      // Taken from the line rather than from words, so a path with blanks inside stays whole; the
      // second word checked above guarantees there is something to find.
      manifest.source = line.substr(line.find_first_not_of(" \t", at));
      while (!manifest.source.empty() && (manifest.source.back() == ' ' || manifest.source.back() == '\t')) manifest.source.pop_back();
    } else if (ok && words[0] == "tech") {
      ShaderManifestTech proto;
      ok = ParseStages(words, 2, proto) && AddFamily(words[1], proto, manifest);
    } else if (ok && words[0] == "placeholder") {
      ShaderManifestTech proto;
      proto.placeholder = true;
      for (size_t i = 1; ok && i < words.size(); i++) ok = AddFamily(words[i], proto, manifest);
    } else {
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": can't read \"" + line + "\"";
      return false;
    }
  }
  // Placeholders need no source, so a manifest holding only those passes without one.
  if (manifest.source.empty() && !manifest.techs.empty()) {
    for (const ShaderManifestTech &t : manifest.techs)
      if (!t.placeholder) {
        error = "no source line";
        return false;
      }
  }
  return true;
}
}  // namespace XN
