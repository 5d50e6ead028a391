// The GUI's drawing: the current desktop, and over the frame the descriptions, the input
// method's pop-up and the drag picture; the default drawing callbacks.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiPopUp.h"
#include "gui/Panel.h"
#include "gui/TextSplit.h"
#include "gui/TextStyle.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "services/Time.h"

namespace XN {
namespace {
// A pop-up of text at pos with a skin record's panel, colour, padding and style: the lines fit
// the screen's width, the box lies below pos (32 pixels lower for the mouse's).
void DrawPopUp(const GuiSkin::Desc &record, const TextStyle &style, const Vec2 &pos, CChar *text, Bool mouse) {
  const Flt p = record.padding;
  Flt width = 0;
  const Int lines = style.lineCount(text, D.w * 2 - p * 2, WRAP_WORDS, &width);
  const Flt drop = mouse ? D.pixelToScreenSize(Vec2(0, 32)).y : 0;
  const Rect box = PopUpRect(pos, Vec2(width, lines * style.line_height * style.size.y), p, drop);
  if (const Panel *panel = record.normal.get()) panel->draw(record.normal_color, box);
  else if (record.normal_color.a) box.draw(record.normal_color, true);
  Rect inside = box;
  inside.extend(-p);
  style.drawRect(inside, text, WRAP_WORDS);
}

const GuiSkin::Desc *PopUpRecord(const GuiSkin::Desc GuiSkin::*record) {
  const GuiSkin *skin = GUI.skin.get();
  if (!skin || !(skin->*record).text_style.get()) return nullptr;
  return &(skin->*record);
}

// The object's description at pos once it has rested desc_delay seconds since t.
void DrawObjDescription(GuiObj &obj, const Vec2 &pos, Flt t, Bool mouse) {
  if (!obj.desc.length() || Time.frameTime.load() - t < GUI.desc_delay) return;
  GUI.draw_description(obj, pos, obj.desc, mouse);
}
}  // namespace

void GuiClass::draw() {
  SyncLocker locked(lock);
  if (desktop) desktop->draw(GuiPC());
}

void GuiClass::drawOverlay() {
  SyncLocker locked(lock);
  D.clip(nullptr);
  drawDescriptions();
  if (draw_input_method && GuiObj::Is(kb, GO_TEXTLINE)) draw_input_method(*kb);
  drawDrag();
}

void GuiClass::drawDescriptions() {
  if (!draw_description) return;
  if (desc_obj) DrawObjDescription(*desc_obj, Ms.pos, desc_time, true);
}

void GuiClass::DrawKeyboardHighlight(GuiObj &, const Rect &screen_rect, GuiSkin *skin) {
  if (skin && skin->keyboard_highlight_color.a) screen_rect.draw(skin->keyboard_highlight_color, false);
}

void GuiClass::DrawDescription(GuiObj &, const Vec2 &pos, CChar *text, Bool mouse) {
  if (const GuiSkin::Desc *record = PopUpRecord(&GuiSkin::desc)) DrawPopUp(*record, *record->text_style, pos, text, mouse);
}

// The composition string, then on a new line the candidates, each after its digit.
void GuiClass::DrawInputMethod(GuiObj &obj) {
  const GuiSkin::Desc *record = PopUpRecord(&GuiSkin::imm);
  if (!record || (!Kb.imeComposition.length() && !Kb.imeCandidates.elms())) return;
  Str text = Kb.imeComposition;
  if (Kb.imeCandidates.elms()) {
    text += u'\n';
    for (Int i = 0; i < Kb.imeCandidates.elms(); i++) {
      if (i) text += u' ';
      text += Char(u'0' + (i + 1) % 10);
      text += Kb.imeCandidates[i];
    }
  }
  TextStyle style = *record->text_style;
  TextEditState edit;
  edit.cursor = Kb.imeCursor;
  style.edit_state = &edit;
  const Rect at = obj.screenRect();
  DrawPopUp(*record, style, Vec2(at.min.x, at.min.y), text, false);
}
}  // namespace XN
