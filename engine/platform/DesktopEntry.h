#pragma once
// Texts of freedesktop.org desktop entries (".desktop" files), which stand in for the shell's
// file associations and shortcuts. Plain functions on UTF-8 text; any thread.
#include "string/Str8.h"

namespace XN {
// A value of type string: '\' as "\\", line feed, carriage return and tab as "\n", "\r", "\t",
// and a leading space as "\s".
Str8 DesktopString(const Str8 &text);
// One argument of an Exec value before the string escape: in double quotes, with '"', '`', '$'
// and '\' preceded by a backslash, and '%' written "%%" (field codes begin with it).
Str8 DesktopExecArgument(const Str8 &text);
// The line "key=" + the escaped value + line feed; nothing when value is empty.
Str8 DesktopLine(CChar8 *key, const Str8 &value);
}  // namespace XN
