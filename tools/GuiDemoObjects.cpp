// The GUI demo's window "Objects" (GuiDemo.h), the right column of its screen, from the layout
// file "Gui/Demo.gobj" (GuiDemoLayout.h): the image object
// "Picture" shows a generated wide picture (orange left half, teal right half) fitted into its
// square, so a band across its middle; the viewport "Ball" draws, through the renderer, a ball
// turning about the vertical (one half orange, the other blue) lit by a light from above; the
// custom object "Custom" (a program's class derived from GuiCustom, copied from the loaded one
// into its place) is grey, and green while it holds the keyboard focus, which a click gives it;
// "Notes" is the text box. Their places are tracked under those names, the window's as
// "Objects". Output lines besides the places:
//   custom focus|blur   the custom object took or lost the keyboard focus
#include "GuiDemo.h"
#include "GuiDemoLayout.h"
#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Gui.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Matrix.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "renderer/Light.h"
#include "services/Time.h"

#include <cmath>

namespace XN {
namespace {
// The program's custom object: its own drawing and what it says of its focus.
class FocusSpot : public GuiCustom {
 public:
  using GuiCustom::operator=;
  void update(const GuiPC &) override {
    const Bool focus = GUI.kb == this;
    if (focus != said_) Say("custom %s", focus ? "focus" : "blur");
    said_ = focus;
  }
  void draw(const GuiPC &gpc) override {
    if (!visible || !gpc.visible) return;
    D.clip(&gpc.clip);
    const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
    r.draw(GUI.kb == this ? Color(80, 180, 80, 255) : Color(128, 128, 128, 255), true);
  }

 private:
  Bool said_ = false;
};

Image Picture;
FocusSpot Spot;
Material Orange, Blue;
Mesh Halves[2];  // the ball's two halves, the same hemisphere drawn turned apart

// 64 x 32: the left half orange, the right half teal.
void PaintPicture() {
  if (!Picture.createTry(64, 32, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1) || !Picture.lock(LOCK_WRITE)) return;
  for (Int y = 0; y < 32; y++)
    for (Int x = 0; x < 64; x++) Picture.setColor(x, y, x < 32 ? Color(224, 128, 48, 255) : Color(48, 160, 192, 255));
  Picture.unlock();
}

void MakeHalf(Mesh &mesh, Material &material, const Vec4 &color) {
  mesh.New().base.createHemisphere(Ball(0.8f, Vec(0, 0, 0)), VERTEX_POSITION | VERTEX_NORMAL, 24);
  material.color = color;
  material.validate();
  mesh.parts[0].setRender();
  mesh.parts[0].setMaterial(MaterialPtr(&material));
}

// The halves' axis lies across the view and turns about the vertical once in 4 seconds.
void BallScene() {
  if (Renderer.modeGet() != RM_PREPARE) return;
  const Flt a = Flt(std::fmod(Time.current, 4.0) * 3.14159265 / 2), c = std::cos(a), s = std::sin(a);
  const Vec z(-s, 0, c);
  Halves[0].draw(Matrix(Vec(0, -1, 0), Vec(c, 0, s), z, Vec(0, 0, 0)));
  Halves[1].draw(Matrix(Vec(0, 1, 0), Vec(-c, 0, -s), z, Vec(0, 0, 0)));
  LightDir(Vec(0.3f, -1, 0.4f), Vec(1, 1, 1)).add(false);
}

void DrawBall(Viewport &) {
  Camera().setFromAt(Vec(0, 0, -2.6f), Vec(0, 0, 0)).set();
  Renderer(BallScene);
}
}  // namespace

void CreateObjectsWindow() {
  PaintPicture();
  static_cast<GuiImage &>(Laid(u"Picture", GO_IMAGE)).set(ImagePtr(&Picture));
  MakeHalf(Halves[0], Orange, Vec4(0.95f, 0.55f, 0.2f, 1));
  MakeHalf(Halves[1], Blue, Vec4(0.25f, 0.45f, 0.95f, 1));
  static_cast<Viewport &>(Laid(u"Ball", GO_VIEWPORT)).func = DrawBall;
  Replace(Spot, u"Custom");
  Track("Objects", Laid(u"Objects", GO_WINDOW));
  Track("Picture", Laid(u"Picture", GO_IMAGE));
  Track("Ball", Laid(u"Ball", GO_VIEWPORT));
  Track("Custom", Spot);
  Track("Notes", Laid(u"Notes", GO_TEXTBOX));
}

void DeleteObjectsWindow() {
  Spot.del();
  for (Mesh &m : Halves) m.del();
  Orange.del();
  Blue.del();
  Picture.del();
}
}  // namespace XN
