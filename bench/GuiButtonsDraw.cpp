// 1,000 text buttons per frame at 1280 x 720 on llvmpipe: the GUI's update and draw of a desktop
// of Buttons in the engine's skin (loaded from the build's "Bin/Engine.pak" as the programs load
// it: each button a panel image of the skin's button record and a caption "#N" of 2 to 4
// characters in the record's text style), next to a hand-written GL loop drawing the same
// panel-image meshes and glyph quads with one program (two samplers: the panel picture and the
// font page, chosen per vertex), from one vertex array copied into a mapped stream buffer each
// frame and one prebuilt index buffer, one draw per button. The buttons lie in a grid of 25
// columns and 40 rows, 51 x 18 pixels each. The hand loop lays the captions out by the font's
// advances and the style's gap, centred as the engine centres them; it skips what the engine
// does besides drawing (input routing, the objects' updates, hit and clip tests, text layout).
//
// GuiButtonsPaired draws one frame of each in every iteration, alternating which goes first,
// each finished on the device (XNBench::PairedRun): ms_ours and ms_hand are their mean wall
// times per frame, ours_vs_hand the engine's frames per second as a fraction of the hand loop's
// (goal: at least 0.7); read the median of the repetitions. "allocs_per_frame" counts the
// engine's heap blocks taken per frame after the first (Alloc and operator new on the drawing
// thread; goal: 0). "covered" and "covered_hand" count the pixels with red each side's last
// frame leaves, to see that both draw about alike.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchPaths.h"
#include "GlDisplayBench.h"
#include "GuiBenchFrame.h"
#include "Hand2DFrame.h"
#include "PairedRun.h"
#include "PanelIndices.h"
#include "file/PakSet.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Button.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageMesh.h"
#include "gui/TextStyle.h"
#include "math/ColorArithmetic.h"
#include "math/ColorConstants.h"
#include "memory/OutOfMemory.h"

using namespace XN;

namespace {
constexpr Int FrameW = 1280, FrameH = 720, Buttons = 1000, Columns = 25, Rows = 40;

// The hand loop's vertex: page 0 samples the panel picture, 1 the font page.
struct HandVertex {
  Vec2 pos, tex;
  Color color;
  Flt page;
};

struct ButtonScene {
  XNBench::GlDisplayBench display;
  std::unique_ptr<Button[]> buttons{new Button[Buttons]};
  // The hand-written loop's program, buffers and samplers; it draws into the renderer's main
  // colour too.
  GlProgram program;
  GlBuffer indices;
  UInt vertices = 0, vao = 0, samplers[2] = {};
  GlAttachments set;
  std::vector<HandVertex> mesh;
  std::vector<UInt> index_data;
  std::vector<Int> first_index, index_count;  // per button
  const PanelImage *panel = nullptr;
  const Image *page = nullptr;
  Bool ready = false;

  ButtonScene() {
    if (!Paks.addTry(Str(XNBench::BenchEnginePak())) || !display.create(FrameW, FrameH, 100, 256) || !GUI.skin || !GUI.desktop) return;
    const GuiSkin::Button &record = GUI.skin->button;
    panel = record.normal.get();
    const TextStyle *style = record.text_style.get();
    const Font *font = style ? style->getFont() : nullptr;
    if (!panel || !font || font->images.elms() < 1) return;
    page = &font->images[0];
    for (Int i = 0; i < Buttons; i++) {
      Button &b = buttons[i];
      b.create(Str(u"#") + i);
      const Flt x = Flt(i % Columns) * FrameW / Columns, y = Flt(i / Columns) * FrameH / Rows;
      b.rect = D.pixelToScreenRect(Rect(Vec2(x, y), Vec2(x + Flt(FrameW) / Columns, y + Flt(FrameH) / Rows)));
      // The pixel rectangle's y runs down: its screen rectangle's corners come out swapped.
      if (b.rect.min.y > b.rect.max.y) std::swap(b.rect.min.y, b.rect.max.y);
      *GUI.desktop += b;
      if (!addHandButton(b, record, *style, *font)) return;
    }
    ready = buildLoop();
  }

  // The button's panel mesh and caption quads in the hand loop's arrays; false when a caption
  // glyph lies on another font page than the first.
  Bool addHandButton(const Button &b, const GuiSkin::Button &record, const TextStyle &style, const Font &font) {
    Rect r = b.rect;
    D.screenAlignToPixel(r);
    const Int first = Int(mesh.size());
    first_index.push_back(Int(index_data.size()));
    Vtx2DTex panel_mesh[PanelImageVerticesMax];
    PanelImageVertices(*panel, r, panel_mesh);
    for (Int v = 0; v < PanelImageVertexCount(*panel); v++)
      mesh.push_back({panel_mesh[v].pos, panel_mesh[v].tex, record.normal_color, 0});
    for (UShort index : XNBench::PanelIndices) index_data.push_back(UInt(first + index));

    const Flt h = r.max.y - r.min.y, size = b.text_size * h * record.text_size, margin = h * record.text_padd;
    TextStyle sized = style;
    sized.size = Vec2(size, size);
    const Flt sx = size / font.height, sy = size / font.height;
    Flt x = (r.min.x + margin + r.max.x - margin) / 2 - sized.textWidth(b.text) / 2;
    const Flt top = sized.lineTop((r.min.y + r.max.y) / 2);
    const Color color = ColorMul(style.color, record.normal_color);
    for (Int c = 0; c < b.text.length(); c++) {
      const Int g = font.glyphIndex(b.text[c]);
      if (g < 0) continue;
      const FontGlyph &glyph = font.glyphs[g];
      if (glyph.image != 0) return false;
      const Rect quad(Vec2(x, top - (glyph.offset_y + glyph.height_padded) * sy), Vec2(x + glyph.width_padded * sx, top - glyph.offset_y * sy));
      const Int q = Int(mesh.size());
      mesh.push_back({Vec2(quad.min.x, quad.max.y), Vec2(glyph.tex_rect.min.x, glyph.tex_rect.min.y), color, 1});
      mesh.push_back({Vec2(quad.max.x, quad.max.y), Vec2(glyph.tex_rect.max.x, glyph.tex_rect.min.y), color, 1});
      mesh.push_back({Vec2(quad.min.x, quad.min.y), Vec2(glyph.tex_rect.min.x, glyph.tex_rect.max.y), color, 1});
      mesh.push_back({Vec2(quad.max.x, quad.min.y), Vec2(glyph.tex_rect.max.x, glyph.tex_rect.max.y), color, 1});
      for (Int corner : {0, 1, 2, 2, 1, 3}) index_data.push_back(UInt(q + corner));
      x += glyph.width * sx + sized.char_gap * size;
    }
    index_count.push_back(Int(index_data.size()) - first_index.back());
    return true;
  }

  Bool buildLoop() {
    if (!program.create("#version 330 core\nlayout(location = 0) in vec2 pos;\nlayout(location = 1) in vec2 tex;\n"
                        "layout(location = 2) in vec4 col;\nlayout(location = 3) in float page;\nuniform vec3 scale;\n"
                        "uniform vec3 shift;\nout vec2 uv;\nout vec4 tint;\nflat out float font;\nvoid main() {\n"
                        "  uv = tex;\n  tint = col;\n  font = page;\n  gl_Position = vec4(pos * scale.xy + shift.xy, 0.0, 1.0);\n}\n",
                        "#version 330 core\nuniform sampler2D picture;\nuniform sampler2D glyphs;\nin vec2 uv;\nin vec4 tint;\n"
                        "flat in float font;\nout vec4 o;\nvoid main() {\n  if (font < 0.5) {\n    o = texture(picture, uv) * tint;\n"
                        "  } else {\n    vec4 t = texture(glyphs, uv);\n    o = vec4(tint.rgb * t.r, tint.a * max(t.r, t.a));\n  }\n}\n"))
      return false;
    indices.create(GPU_BUFFER_INDEX, Long(index_data.size() * sizeof(UInt)), index_data.data());
    Gl->GenVertexArrays(1, &vao);
    Gl->BindVertexArray(vao);
    Gl->GenBuffers(1, &vertices);
    Gl->BindBuffer(GL_ARRAY_BUFFER, vertices);
    Gl->BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.size() * sizeof(HandVertex)), nullptr, GL_STREAM_DRAW);
    for (GLuint a = 0; a < 4; a++) Gl->EnableVertexAttribArray(a);
    Gl->VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(HandVertex), reinterpret_cast<const void *>(offsetof(HandVertex, pos)));
    Gl->VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(HandVertex), reinterpret_cast<const void *>(offsetof(HandVertex, tex)));
    Gl->VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(HandVertex), reinterpret_cast<const void *>(offsetof(HandVertex, color)));
    Gl->VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(HandVertex), reinterpret_cast<const void *>(offsetof(HandVertex, page)));
    indices.bind();
    Gl->BindVertexArray(0);
    Gl->GenSamplers(2, samplers);
    for (UInt sampler : samplers) {
      Gl->SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      Gl->SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      Gl->SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      Gl->SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    set.color[0] = display.images->attachment(*Renderer.mainColor.hw());
    return set.color[0].texture != 0;
  }

  ~ButtonScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    for (Int i = 0; i < Buttons; i++) buttons[i].del();
    program.del();
    indices.del();
    Gl->DeleteSamplers(2, samplers);
    Gl->DeleteBuffers(1, &vertices);
    Gl->DeleteVertexArrays(1, &vao);
  }
};
ButtonScene &Scene() {
  static ButtonScene scene;
  return scene;
}

void HandWrittenFrame(ButtonScene &s) {
  const GLuint prog = s.program.glName();
  const Long bytes = Long(s.mesh.size() * sizeof(HandVertex));
  XNBench::BeginHand2DFrame(s.set, FrameW, FrameH, prog);
  Gl->Uniform1i(Gl->GetUniformLocation(prog, "picture"), 0);
  Gl->Uniform1i(Gl->GetUniformLocation(prog, "glyphs"), 1);
  const Image *const pictures[2] = {s.panel, s.page};
  for (GLuint unit = 0; unit < 2; unit++) {
    Gl->ActiveTexture(GL_TEXTURE0 + unit);
    Gl->BindTexture(GL_TEXTURE_2D, s.display.images->texture(*pictures[unit]->hw()));
    Gl->BindSampler(unit, s.samplers[unit]);
  }
  Gl->BindVertexArray(s.vao);
  Gl->BindBuffer(GL_ARRAY_BUFFER, s.vertices);
  void *v = Gl->MapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  std::memcpy(v, s.mesh.data(), size_t(bytes));
  Gl->UnmapBuffer(GL_ARRAY_BUFFER);
  for (Int i = 0; i < Buttons; i++)
    Gl->DrawElements(GL_TRIANGLES, s.index_count[size_t(i)], GL_UNSIGNED_INT,
                     reinterpret_cast<const void *>(size_t(s.first_index[size_t(i)]) * sizeof(UInt)));
  Gl->BindVertexArray(0);
  for (GLuint unit = 0; unit < 2; unit++) Gl->BindSampler(unit, 0);
  Gl->ActiveTexture(GL_TEXTURE0);
}

void GuiButtonsPaired(benchmark::State &state) {
  ButtonScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context, display, engine archive or skin with a button panel and font");
  // The first frames: the layer's buffers, the techniques and the text line buffers made.
  XNBench::GuiFrame();
  HandWrittenFrame(s);
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
  XNBench::GuiFrame();
  Long allocs = 0;
  XNBench::PairedRun(
      state, *s.display.images,
      [&] {
        const Long before = ThreadAllocCount();
        XNBench::GuiFrame();
        allocs += ThreadAllocCount() - before;
      },
      [&] { HandWrittenFrame(s); });
  state.counters["allocs_per_frame"] = Dbl(allocs) / Dbl(state.iterations());
  HandWrittenFrame(s);
  Gl->Finish();
  state.counters["covered_hand"] = XNBench::Covered(Renderer.mainColor);
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
  XNBench::GuiFrame();
  Gl->Finish();
  state.counters["covered"] = XNBench::Covered(Renderer.mainColor);
  state.SetItemsProcessed(state.iterations() * Buttons);
}
BENCHMARK(GuiButtonsPaired)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(5);
}  // namespace
