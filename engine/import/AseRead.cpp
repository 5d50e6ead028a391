// Reading the blocks and tokens of an ASCII scene export into an AseScene.
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "import/AseScene.h"
#include "import/ImportText.h"
#include "string/CharHelpers.h"

namespace XN {
namespace {
// Deeper groups and sub-materials than this are passed over: every level costs stack.
constexpr Int AseDepth = 32;

// Tokens over the text: words split at blanks and control characters, a quoted text (to its
// closing quote or the line's end) as one token, a word starting with '{' or '}' a brace.
struct AseCursor {
  const char *s, *e;
  Bool utf8;

  void blanks() {
    while (s < e && Byte(*s) <= ' ') s++;
  }
  // The next token, consumed; a quoted one keeps its opening quote and loses its closing one.
  std::string_view take() {
    blanks();
    const char *b = s;
    if (s < e && *s == '"') {
      s++;
      while (s < e && *s != '"' && *s != '\n') s++;
      std::string_view w(b, size_t(s - b));
      if (s < e && *s == '"') s++;
      return w;
    }
    while (s < e && Byte(*s) > ' ') s++;
    return std::string_view(b, size_t(s - b));
  }
  // Past the '}' closing the block whose '{' was just read.
  void skipBlock() {
    for (Int level = 0;;) {
      std::string_view w = take();
      if (w.empty()) return;
      if (w[0] == '{') level++;
      if (w[0] == '}' && --level < 0) return;
    }
  }
  // The next token of the current block: false at its '}' (consumed) or the text's end. A block
  // the reader did not enter is passed over whole.
  Bool next(std::string_view &w) {
    for (;;) {
      w = take();
      if (w.empty() || w[0] == '}') return false;
      if (w[0] != '{') return true;
      skipBlock();
    }
  }
  // Reads up to the next '{' and enters its block (true), passing over what comes before it
  // (an index, a name); false, consuming nothing more, at a '}' (the current block's end) or
  // the text's end.
  Bool enter() {
    for (;;) {
      blanks();
      if (s >= e || *s == '}') return false;
      if (take()[0] == '{') return true;
    }
  }
  // A keyword's value: the next token, unless that is a brace (left for the block walk).
  std::string_view value() {
    blanks();
    if (s >= e || *s == '{' || *s == '}') return std::string_view();
    return take();
  }
  Flt flt() {
    std::string_view w = value();
    const char *b = w.data(), *end = b + w.size();
    if (b < end && *b == '+') b++;
    Flt f = 0;
    if (std::from_chars(b, end, f).ec != std::errc()) return 0;
    return f;
  }
  Vec vec() {
    Flt x = flt(), y = flt();
    return Vec(x, y, flt());
  }
  // A whole number (a real rounded half away from zero), held within Int; 0 for a word that is
  // not a number.
  Int integer() {
    std::string_view w = value();
    const char *b = w.data(), *end = b + w.size();
    if (b < end && *b == '+') b++;
    Long n = 0;
    auto [at, error] = std::from_chars(b, end, n);
    if (error == std::errc::invalid_argument) return 0;
    if (error == std::errc() && (at == end || (*at != '.' && *at != 'e' && *at != 'E')))
      return Int(n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n);
    Dbl d = 0;
    if (std::from_chars(b, end, d).ec == std::errc::invalid_argument || std::isnan(d)) return 0;
    d = std::round(d);
    return d <= INT_MIN ? INT_MIN : d >= INT_MAX ? INT_MAX : Int(d);
  }
  // A name: the next token, quoted or not, without its quote.
  Str text() {
    std::string_view w = value();
    if (!w.empty() && w[0] == '"') w.remove_prefix(1);
    return ImportTextName(w.data(), w.data() + w.size(), utf8);
  }
};

// Whether the token is the keyword, ignoring the letter case of ASCII letters.
Bool AseIs(std::string_view w, std::string_view keyword) {
  if (w.size() != keyword.size()) return false;
  for (size_t i = 0; i < w.size(); i++) {
    char c = w[i];
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (c != keyword[i]) return false;
  }
  return true;
}

// The "*BITMAP" values of a map block: bitmap(file, generic) for each, generic for those of a
// "*MAP_GENERIC" block nested inside (read only when nested is set).
template <typename Bitmap> void AseReadMap(AseCursor &c, Bool nested, Bitmap bitmap) {
  for (std::string_view w; c.next(w);) {
    if (AseIs(w, "*BITMAP")) {
      bitmap(c.text(), false);
    } else if (nested && AseIs(w, "*MAP_GENERIC") && c.enter()) {
      for (std::string_view g; c.next(g);)
        if (AseIs(g, "*BITMAP")) bitmap(c.text(), true);
    }
  }
}

void AseReadMaterial(AseCursor &c, AseMaterial &m, Int depth) {
  ImportMaterial &r = m.material;
  auto set = [](Str &text, Bool only_empty) {
    return [&text, only_empty](const Str &file, Bool) {
      if (!only_empty || !text.length()) text = file;
    };
  };
  for (std::string_view w; c.next(w);) {
    if (AseIs(w, "*MATERIAL_TWOSIDED")) {
      r.cull = 0;
    } else if (AseIs(w, "*MATERIAL_NAME")) {
      r.texts[IMPORT_NAME] = c.text();
    } else if (AseIs(w, "*MATERIAL_DIFFUSE")) {
      Vec color = c.vec();
      r.color = Vec4(color.x, color.y, color.z, r.color.w);
    } else if (AseIs(w, "*MATERIAL_SHINE")) {
      Flt shine = c.flt();
      r.specular = Vec(shine, shine, shine);
    } else if (AseIs(w, "*MATERIAL_TRANSPARENCY")) {
      r.color.w = 1 - c.flt();
    } else if (AseIs(w, "*MAP_GENERIC")) {
      if (c.enter()) AseReadMap(c, false, set(r.texts[IMPORT_COLOR_MAP], true));
    } else if (AseIs(w, "*MAP_DIFFUSE")) {
      if (c.enter()) AseReadMap(c, false, set(r.texts[IMPORT_COLOR_MAP], false));
    } else if (AseIs(w, "*MAP_SHINE")) {
      if (c.enter()) AseReadMap(c, false, set(r.texts[IMPORT_SPECULAR_MAP], false));
    } else if (AseIs(w, "*MAP_OPACITY")) {
      if (c.enter()) AseReadMap(c, false, set(r.texts[IMPORT_ALPHA_MAP], false));
    } else if (AseIs(w, "*MAP_BUMP")) {
      Str &normal = r.texts[IMPORT_NORMAL_MAP];
      if (c.enter())
        AseReadMap(c, true, [&normal](const Str &file, Bool generic) {
          if (!generic || !normal.length()) normal = file;
        });
    } else if (AseIs(w, "*SUBMATERIAL") && depth < AseDepth && c.enter()) {
      m.subs.emplace_back();
      AseReadMaterial(c, m.subs.back(), depth + 1);
    }
  }
}

// Keyword, then a block of lines each starting with the item keyword: item() reads the rest of
// each such line.
template <typename Item> void AseReadList(AseCursor &c, std::string_view item_keyword, Item item) {
  if (!c.enter()) return;
  for (std::string_view w; c.next(w);)
    if (AseIs(w, item_keyword)) item();
}

void AseReadNormals(AseCursor &c, AseObject &o) {
  o.face_nrms.assign(o.faces.size() * 3, Vec(0, 0, 0));
  if (!c.enter()) return;
  Long face = -1;
  Int corner = 0;
  for (std::string_view w; c.next(w);) {
    if (AseIs(w, "*MESH_FACENORMAL")) {
      face = c.integer();
      corner = 0;
    } else if (AseIs(w, "*MESH_VERTEXNORMAL") && face >= 0 && size_t(face) * 3 < o.face_nrms.size() && corner < 3) {
      c.value();
      o.face_nrms[size_t(face) * 3 + size_t(corner++)] = c.vec();
    }
  }
}

void AseReadMesh(AseCursor &c, AseObject &o) {
  if (!c.enter()) return;
  for (std::string_view w; c.next(w);) {
    if (AseIs(w, "*MESH_VERTEX_LIST")) {
      AseReadList(c, "*MESH_VERTEX", [&] {
        c.value();
        o.vtxs.push_back(c.vec());
      });
    } else if (AseIs(w, "*MESH_FACE_LIST")) {
      if (!c.enter()) continue;
      for (std::string_view f; c.next(f);) {
        if (AseIs(f, "*MESH_FACE")) {
          AseFace face;
          c.value();  // the face's index
          for (Int &corner : face.corner) {
            c.value();  // the corner's label
            corner = c.integer();
          }
          o.faces.push_back(face);
        } else if (AseIs(f, "*MESH_MTLID") && !o.faces.empty()) {
          o.faces.back().mtl_id = c.integer();
        }
      }
    } else if (AseIs(w, "*MESH_TVERTLIST")) {
      AseReadList(c, "*MESH_TVERT", [&] {
        c.value();
        Flt u = c.flt();
        o.tverts.push_back(Vec2(u, c.flt()));
      });
    } else if (AseIs(w, "*MESH_TFACELIST")) {
      AseReadList(c, "*MESH_TFACE", [&] {
        c.value();
        Int a = c.integer(), b = c.integer();
        o.tfaces.push_back(VecI(a, b, c.integer()));
      });
    } else if (AseIs(w, "*MESH_NORMALS")) {
      AseReadNormals(c, o);
    }
  }
}

Str8 AseNodeName(AseCursor &c) {
  Str wide = c.text();
  Str8 name;
  for (Int i = 0; i < wide.length() && i < 255; i++) name += Char16To8(wide[i]);
  return name;
}

void AseReadObject(AseCursor &c, AseObject &o) {
  for (std::string_view w; c.next(w);) {
    if (AseIs(w, "*NODE_NAME")) {
      o.name = AseNodeName(c);
    } else if (AseIs(w, "*NODE_PARENT")) {
      c.value();  // read so a parent name is not taken for keywords; not used
    } else if (AseIs(w, "*NODE_TM")) {
      if (!c.enter()) continue;
      for (std::string_view r; c.next(r);) {
        if (AseIs(r, "*TM_ROW0")) o.matrix.x = c.vec();
        else if (AseIs(r, "*TM_ROW1")) o.matrix.y = c.vec();
        else if (AseIs(r, "*TM_ROW2")) o.matrix.z = c.vec();
        else if (AseIs(r, "*TM_ROW3")) o.matrix.pos = c.vec();
      }
    } else if (AseIs(w, "*MATERIAL_REF")) {
      o.material = c.integer();
    } else if (AseIs(w, "*MESH")) {
      AseReadMesh(c, o);
    }
  }
}

// One block level: the whole text at the top (a stray '}' there is passed over), a group's
// contents below it.
void AseReadLevel(AseCursor &c, AseScene &scene, Int depth) {
  for (;;) {
    std::string_view w;
    if (!c.next(w)) {
      if (depth || c.s >= c.e) return;
      continue;
    }
    if (AseIs(w, "*MATERIAL_LIST")) {
      if (!c.enter()) continue;
      for (std::string_view m; c.next(m);)
        if (AseIs(m, "*MATERIAL") && c.enter()) {
          scene.materials.emplace_back();
          AseReadMaterial(c, scene.materials.back(), 0);
        }
    } else if (AseIs(w, "*GROUP")) {
      if (depth < AseDepth && c.enter()) AseReadLevel(c, scene, depth + 1);
    } else if (AseIs(w, "*GEOMOBJECT")) {
      if (!c.enter()) continue;
      scene.objects.emplace_back();
      AseReadObject(c, scene.objects.back());
    }
  }
}

void AseNumber(AseMaterial &m, Int &next) {
  m.index = next++;
  for (AseMaterial &sub : m.subs) AseNumber(sub, next);
}
}  // namespace

void ReadASE(const ImportText &text, AseScene &scene) {
  AseCursor c{text.begin(), text.end(), text.utf8};
  AseReadLevel(c, scene, 0);
}

void AseNumberMaterials(std::vector<AseMaterial> &materials) {
  Int next = 0;
  for (AseMaterial &m : materials) AseNumber(m, next);
}
}  // namespace XN
