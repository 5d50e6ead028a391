/*
 * Answers questions about the host from uname, the password database and the user's language
 * setting, and names OS_VER values through a table indexed by the enum. Nothing is cached here, so
 * the calls need no order.
 */
#include "platform/OSInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/UserLanguage.h"
#include "string/Str.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr CChar8 *OSNames[] = {"Unknown",
                               "Windows",
                               "Windows 2000",
                               "Windows XP",
                               "Windows XP 64",
                               "Windows Vista",
                               "Windows 7",
                               "Windows 8",
                               "Windows 10",
                               "Windows Server 2003",
                               "Windows Server 2003 R2",
                               "Windows Server 2008",
                               "Windows Server 2008 R2",
                               "Windows Server 2012",
                               "Windows Server 2012 R2",
                               "Windows Server 2016",
                               "Mac",
                               "Linux",
                               "Android",
                               "Android Gingerbread",
                               "Android Honeycomb",
                               "Android Ice Cream Sandwich",
                               "Android Jelly Bean",
                               "Android Kit Kat",
                               "Android Lollipop",
                               "Android Marshmallow",
                               "iOS"};
// Only the count is checked; the order must be kept in step with OS_VER by hand, because OSName
// indexes with the value.
static_assert(Elms(OSNames) == OS_IOS + 1, "one name per system");

constexpr Int UserNameLimit = 256;
}  // namespace

OS_VER OSVer() { return OS_LINUX; }

CChar8 *OSName(OS_VER ver) { return ver >= 0 && ver < Elms(OSNames) ? OSNames[ver] : OSNames[OS_UNKNOWN]; }

VecI4 OSVerNumber() {
  utsname name;
  if (uname(&name)) return VecI4(0, 0, 0, 0);
  CChar8 *at = name.release;
  Char8 *end;
  // A release such as "5.15.0-91-generic" stops the first strtol at the '.', giving 5; the second
  // starts after it and gives 15.
  Long major = std::strtol(at, &end, 10), minor = 0;
  // No digit was consumed, so the release does not begin with a number.
  if (end == at) return VecI4(0, 0, 0, 0);
  if (*end == '.') minor = std::strtol(end + 1, nullptr, 10);
  return VecI4(Int(major), Int(minor), 0, 0);
}

Str OSUserName() {
  passwd entry, *found = nullptr;
  Char8 buffer[16384];
  // A missing user is not an error to getpwuid_r: it returns 0 and leaves found null, so both are
  // tested. The strings of entry lie in buffer, so the name must be converted before returning.
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof(buffer), &found) || !found || !found->pw_name) return Str();
  // Clipped after decoding, so the limit counts characters, not UTF-8 bytes.
  return FromUTF8(found->pw_name).clip(UserNameLimit);
}

Int OSLanguage() { return UserLanguage(); }

VecI4 FileVersion(const Str &) { return VecI4(-1, -1, -1, -1); }
}  // namespace XN
