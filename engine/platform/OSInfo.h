#pragma once
// Facts about the running system and its user: the system's kind and name, its version number,
// the user's name and language, and the version of an executable file. Failure gives the
// documented empty result. Any thread.
#include "base/Types.h"
#include "math/Vec4.h"

namespace XN {
class Str;

enum OS_VER : Int {
  OS_UNKNOWN,
  WINDOWS_UNKNOWN,
  WINDOWS_2000,
  WINDOWS_XP,
  WINDOWS_XP_64,
  WINDOWS_VISTA,
  WINDOWS_7,
  WINDOWS_8,
  WINDOWS_10,
  WINDOWS_SERVER_2003,
  WINDOWS_SERVER_2003_R2,
  WINDOWS_SERVER_2008,
  WINDOWS_SERVER_2008_R2,
  WINDOWS_SERVER_2012,
  WINDOWS_SERVER_2012_R2,
  WINDOWS_SERVER_2016,
  OS_MAC,
  OS_LINUX,
  ANDROID_UNKNOWN,
  ANDROID_GINGERBREAD,
  ANDROID_HONEYCOMB,
  ANDROID_ICE_CREAM_SANDWICH,
  ANDROID_JELLY_BEAN,
  ANDROID_KIT_KAT,
  ANDROID_LOLLIPOP,
  ANDROID_MARSHMALLOW,
  OS_IOS,
};

// The running system: OS_LINUX.
OS_VER OSVer();
// "Unknown", "Windows", "Windows 2000" ... "iOS"; "Unknown" for values outside the list.
CChar8 *OSName(OS_VER ver);
constexpr Bool OSWindows(OS_VER ver) { return ver >= WINDOWS_UNKNOWN && ver <= WINDOWS_SERVER_2016; }
constexpr Bool OSMac(OS_VER ver) { return ver == OS_MAC; }
constexpr Bool OSLinux(OS_VER ver) { return ver == OS_LINUX; }
constexpr Bool OSAndroid(OS_VER ver) { return ver >= ANDROID_UNKNOWN && ver <= ANDROID_MARSHMALLOW; }
constexpr Bool OSiOS(OS_VER ver) { return ver == OS_IOS; }

// The kernel's major and minor release numbers (uname), build and revision 0; all 0 when the
// release cannot be read.
VecI4 OSVerNumber();
// The name of the effective user in the password database (at most 256 characters); empty
// when there is none.
Str OSUserName();
// The user's language (Windows primary identifier) from the locale (UserLanguage).
Int OSLanguage();
// The version resource of an executable file. Executables here carry none: all four -1.
VecI4 FileVersion(const Str &path);
}  // namespace XN
