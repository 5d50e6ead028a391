#pragma once
// The process-wide log. Every log call sends its text, after the prefixes that are switched on,
// to the debugger output, to the console when it is shown (Console.h), and to the log file
// while a log name is set ("log.txt" in the working directory at start). The log itself never
// filters; the callers decide what to log.
//
// Prefixes, in this order: "ThreadID: Main      (0x0000ABCD), " (or "Secondary (0x..."; the
// thread id in 8 upper-case hexadecimal digits), then "DateTime (2024-03-05 09:07:02), " or
// "Date (2024-03-05), " or "Time (09:07:02), " (the local time), then "CurTime (12.345), "
// (the application's time since start).
//
// The log file: a new or empty file is written in UTF-16 little-endian after its byte-order
// mark FF FE; an existing file keeps its encoding: UTF-8 after the mark EF BB BF, else the
// engine's 8-bit code page. Carriage returns are dropped and every line feed is written as
// carriage return plus line feed. A file that cannot be written is skipped silently.
//
// Any thread may log: each line is written whole under one process-wide lock, with the file
// opened for appending and closed again at once.
//
// The log is implemented beside the text files it writes (file/Log.cpp); it is declared here,
// below the files, so that File's own code can log.
#include "base/Types.h"

namespace XN {
class Str;

// Writes the text with the enabled prefixes; an empty text writes nothing at all.
void LogWrite(const Str &text);
// LogWrite of the text followed by one line feed.
void LogLine(const Str &text);
// Switches the prefixes: thread identifier, date, time, current application time.
void LogConfig(Bool thread_id, Bool date, Bool time, Bool cur_time);

// The log file's name; an empty name stops the file output (the other outputs go on).
Str LogName();
void LogName(const Str &name);
// Deletes the file of the current log name.
void LogFileDelete();

// When true, the application's start-up and shut-down steps write their names to the log
// ("InitPre", "Init", "ShutState", "Shut" and the steps of the services). Set it before the
// program starts (a static initialiser) to see every step. Main thread only.
inline constinit Bool LogFlag = false;
// LogLine of the step's name when LogFlag is set.
void LogStep(CChar8 *name);

// The application's time since start in seconds, for the "CurTime" prefix; the timer installs
// it when it starts (before that the prefix shows 0.000). Returns the source installed before.
using LogClock = Flt (*)();
LogClock SetLogClock(LogClock clock);
}  // namespace XN
