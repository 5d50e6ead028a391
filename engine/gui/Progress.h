#pragma once
// Progress (the GUI object kind "ProgressBar", GO_PROGRESS): a fraction 0..1 shown as a filled
// bar with the skin's progress record (background, then the bar image or colour over the part
// done; a bar higher than wide fills upwards), optionally with the value written on it: mode 1
// the percentage ("13%"), any other non-zero mode the fraction with 3 decimals. It takes no
// input and never holds the keyboard focus.
//
// File form (after the GuiObj block): version (var-uint, written 4), then
//   4: progress (float, not clamped on reading), text_mode, the skin (File::putNameOrID,
//      relative to the path);
//   3, 2: text_mode, 13 skipped, progress, two dropped strings (32-bit length form);
//   1: text_mode, 12 skipped, progress, two dropped strings (terminated 8-bit form);
//   0: text_mode, 8 skipped, progress, one dropped string (terminated 8-bit form).
// A later version or a short read leaves the bar deleted and false. GUI thread only.
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"

namespace XN {
class Progress : public GuiObj {
 public:
  Byte text_mode = 0;  // 0 no text, 1 the percentage, else the fraction
  GuiSkinPtr skin;     // null: the GUI's default skin
  Flt progress = 0;    // 0..1

  Progress() = default;
  ~Progress() override { Progress::del(); }
  Progress &operator=(const Progress &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // A bar with the text mode: rect (0, -0.04) to (0.4, 0).
  Progress &create(Byte mode = 0);
  // The fraction clamped to 0..1; done / total the same, 0 for a total of 0 or less.
  Progress &set(Flt fraction);
  Progress &set(Int done, Int total);
  Progress &set(Long done, Long total);
  Progress &clear() { return set(0.0f); }
  // The text drawn on the bar in its mode (empty in mode 0).
  Str text() const;

  void del() override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
