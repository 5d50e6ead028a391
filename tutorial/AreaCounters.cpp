/*
 * Builds three labelled counter lines and draws them; the texts must be filled before
 * DrawCounterTexts reads them.
 */
#include "AreaCounters.h"

#include "gui/TextDraw.h"

using namespace XN;

void AreaCounterTexts(TerrainCounterText (&texts)[3], Int active, Int cached, Int unloading) {
  const struct {
    const char *label;
    Int count;
    Flt y;
  } rows[3] = {{"Active Areas: ", active, 0.8f}, {"Cached Areas: ", cached, 0.7f}, {"Unloading Areas: ", unloading, 0.6f}};
  for (Int i = 0; i < 3; i++) {
    texts[i].x = 0;
    texts[i].y = rows[i].y;
    // Assigning first drops an earlier call's text, so the same array can be refilled.
    texts[i].text = rows[i].label;
    texts[i].text += rows[i].count;
  }
}

void DrawCounterTexts(const TerrainCounterText (&texts)[3]) {
  for (const TerrainCounterText &t : texts) DrawText(t.x, t.y, static_cast<CChar8 *>(t.text));
}
