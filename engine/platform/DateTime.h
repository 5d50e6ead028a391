#pragma once
// DateTime: a calendar date and time of the proleptic Gregorian calendar (year 0 included), as
// file and archive times, logs and the GUI use it. The zero value (all fields 0) stands for no
// time. Day numbers count from 1 January of year 0 (day 0); second counts are day number *
// 86400 plus the time of day.
//
// File form: 9 bytes, second, minute, hour, day, month (one byte each), year (Int,
// little-endian), written field by field.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
class File;

struct DateTime {
  Byte second = 0, minute = 0, hour = 0, day = 0, month = 0;  // 0-59, 0-59, 0-23, 1-31, 1-12
  Int year = 0;

  DateTime &zero();
  // second and minute below 60, hour below 24, month 1-12, day within the month.
  Bool valid() const;

  // The system clock as local time or UTC (milliseconds dropped).
  DateTime &getLocal();
  DateTime &getUTC();
  // Convert a UTC value to local time, or a local value to UTC, through the system's time-zone
  // rules. A value that is not valid, or that the system cannot convert, is left unchanged. A
  // local time that falls twice (the hour repeated when daylight-saving time ends) is taken as
  // the system's mktime decides.
  DateTime &toLocal();
  DateTime &toUTC();

  // "2015-03-07 09:05", with seconds "2015-03-07 09:05:02": the year in as many digits as it
  // needs ('-' before a negative one), every other field in two. The file form has ',' in place
  // of ':' ("2015-03-07 09,05,02").
  Str asText(Bool seconds = false) const;
  Str asFileText(Bool seconds = false) const;
  // Reads "year-month-day hour:minute" or "...:second": exactly one blank, two '-' and one or
  // two ':'. The numbers are stored without range checks (the byte fields keep the low 8 bits);
  // any other shape gives the zero value.
  DateTime &fromText(const Str &text);

  Int days() const;      // the day number
  Long seconds() const;  // days() * 86400 + the time of day
  Long seconds1970() const;  // seconds since 1970-01-01 00:00:00
  DateTime &fromSeconds(Long s);  // the inverse of seconds()
  DateTime &from1970s(Long s);
  DateTime &from1970ms(Long ms);

  // Stepping by one unit, carrying into (or borrowing from) the larger units. A day step past
  // the month's end goes to the 1st of the next month; back from the 1st, to the previous
  // month's last day. Month steps keep the day as it is.
  DateTime &incSecond();
  DateTime &incMinute();
  DateTime &incHour();
  DateTime &incDay();
  DateTime &incMonth();
  DateTime &decSecond();
  DateTime &decMinute();
  DateTime &decHour();
  DateTime &decDay();
  DateTime &decMonth();

  // The file form (file/DateTimeFile.cpp). save: true when the file stays fine. load: a short
  // read gives the zero value and false.
  Bool save(File &f) const;
  Bool load(File &f);
};

constexpr Long Seconds1970 = 62167219200;  // seconds() of 1970-01-01 00:00:00

// Divisible by 4 and not by 100, or by 400 (year 0 is a leap year).
constexpr Bool LeapYear(Int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
// Days of a month 1-12 (February 28, or 29 in a leap year); -1 for any other month.
Int MonthDays(Int month);
Int MonthDays(Int month, Int year);

// -1, 0 or 1 by year, month, day, hour, minute, second.
Int Compare(const DateTime &a, const DateTime &b);
// Equal (0) when at most tolerance seconds apart.
Int Compare(const DateTime &a, const DateTime &b, Int tolerance);
Long DateTimeDiff(const DateTime &a, const DateTime &b);  // a.seconds() - b.seconds()
Long DateTimeSum(const DateTime &a, const DateTime &b);   // a.seconds() + b.seconds()

// A duration in English units: the largest non-zero unit of years (365.25 days), months (a
// twelfth of a year), days, hours and minutes, or else the seconds, as "3 days" (short form
// "3d"); with parts of 2 or more (or -2 or less) the next unit down follows when it is not
// zero ("1 day 1 hour"). Negative durations get '-' in front; parts 0 gives an empty text.
Str TimeSpanText(Long seconds, Bool short_form = false, Int parts = 1);
}  // namespace XN
