// Address texts: the schemes Run opens as addresses (which differ between the programs), and the
// e-mail and web address checks.
#include <gtest/gtest.h>

#include "base/Variant.h"
#include "platform/AddressChecks.h"
#include "string/Str.h"

using namespace XN;

TEST(AddressChecksVariants, URLSchemes) {
  struct Case {
    const char16_t *text;
    bool tutorial, editor;
  } cases[] = {
      {u"http://a", true, true},      {u"HTTPS://a", true, true},    {u"mailto://x", true, true},
      {u"steam://run/1", true, true}, {u"tel://1", true, true},       {u"fb://x", true, true},
      {u"ftp://x", true, true},       {u"git://x", false, true},      {u"my-app2://x", false, true},
      {u"://x", false, true},         {u"http:/x", false, false},     {u"mailto:x@y.z", false, false},
      {u"a b://x", false, false},     {u"C:/Games/x.exe", false, false}, {u"", false, false},
      {u"x.y://z", false, false},
  };
  for (const Case &c : cases) EXPECT_EQ(HasURLScheme(c.text), EditorBuild() ? c.editor : c.tutorial);
}

TEST(AddressChecks, Email) {
  struct Case {
    const char16_t *text;
    bool valid;
  } cases[] = {
      {u"a@b.c", true},     {u"name.x@host.org", true}, {u"a@b.c.d", true},
      {u"@b.c", false},     // at sign first
      {u"a@b.", false},     // nothing after the last point
      {u"a@.bc", false},    // point right after the at sign
      {u"ab.cd", false},    // no at sign
      {u"a@b@c.d", false},  // two at signs
      {u"a@bc", false},     // 4 characters
      {u" a@b.c", false},   {u"a@b.c ", false}, {u"a.b@cde", false}, {u"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(ValidEmail(c.text), c.valid);
}

TEST(AddressChecks, WebAddress) {
  struct Case {
    const char16_t *text;
    bool valid;
  } cases[] = {
      {u"http://a.b", true},  {u"HTTPS://www.x.org/p", true}, {u"http:\\\\a.b", true},
      {u"http://.ab", false},  // point right after the slashes
      {u"http://ab", false},   // no point
      {u"http://ab.", false},  {u"ftp://a.b", false}, {u"http:/a.b", false}, {u"https:/", false}, {u"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(ValidURL(c.text), c.valid);
}
