#pragma once
// A world editor's project for the editor's material and Build tests: a temporary data folder
// holding material files the engine saves under their ids' file names (some with a colour
// texture saved beside them, some with a colour only), and the element list naming them, for
// the fake world editor (FakeWorldEditor.h) to serve.
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImagePtr.h"
#include "image/ImageType.h"
#include "math/Vec4.h"
#include "mesh/Material.h"
#include "platform/UID.h"
#include "support/FakeWorldEditor.h"

namespace XNTest {
class TerrainProject {
 public:
  // The data path the world editor gives (with its trailing '/').
  std::string dataPath() const { return folder_.path + "/"; }
  const std::vector<FakeElement> &elements() const { return elements_; }

  // An element of the list; its id.
  XN::UID add(uint8_t type, const std::string &name, const XN::UID &parent = {}, uint8_t removed = 0) {
    FakeElement e;
    e.type = type;
    e.removed = removed;
    e.id.i[0] = uint32_t(elements_.size() + 1);
    e.id.i[3] = 0xC0DE;
    e.parent = parent;
    e.name = name;
    elements_.push_back(e);
    return e.id;
  }
  // A material element whose file holds color and, when textured, a 4 x 4 colour texture of
  // texture_color saved beside it.
  XN::UID addMaterial(const std::string &name, const XN::Color &color, bool textured, const XN::UID &parent = {},
                      const XN::Color &texture_color = XN::Color(10, 20, 30, 255)) {
    const XN::UID id = add(10, name, parent);
    XN::Material m;
    m.color = color.asVec4();
    if (textured) {
      XN::Image texture(4, 4, 1, XN::IMAGE_R8G8B8A8, XN::IMAGE_MODE_MEMORY, 1);
      for (XN::Int y = 0; y < 4; y++)
        for (XN::Int x = 0; x < 4; x++) texture.setColor(x, y, texture_color);
      const std::string texture_name = folder_ / ("Texture" + std::to_string(id.i[0]) + ".gfx");
      EXPECT_TRUE(texture.save(XN::Str(texture_name.c_str())));
      m.color_map = XN::ImagePtr(XN::Str(texture_name.c_str()));
    }
    EXPECT_TRUE(m.save(XN::Str(fileOf(id).c_str())));
    return id;
  }
  // The material file of an id in the data folder.
  std::string fileOf(const XN::UID &id) const {
    XN::Char name[XN::UID::FileNameLength + 1];
    id.fileName(name);
    std::string text;
    for (const XN::Char *c = name; *c; c++) text += char(*c);
    return dataPath() + text;
  }

 private:
  TempFolder folder_;
  std::vector<FakeElement> elements_;
};
}  // namespace XNTest
