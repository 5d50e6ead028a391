/*
 * Converts between calendar fields, day numbers, second counts and text. DayNumber and fromSeconds
 * hold the calendar arithmetic; differences, tolerant comparison and the time-zone conversions all
 * go through second counts. The system's tm values enter through SetFrom alone. The step methods
 * work on the fields directly, each passing its carry or borrow to the next larger unit. Fields
 * are not checked on the way in, so callers that need a real date ask valid.
 */
#include "platform/DateTime.h"

#include <time.h>

#include <climits>

#include "memory/Memc.h"
#include "string/Append.h"
#include "string/NumberText.h"
#include "string/TextEdit.h"
#include "calc/TextValue.h"

namespace XN {
namespace {
constexpr Int DaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr Int DaysIn400Years = 146097, DaysIn100Years = 36524, DaysIn4Years = 1461;

// The day number in 64 bits (years far from ours overflow an Int).
Long DayNumber(const DateTime &d) {
  Long y = d.year;
  // The clamp keeps the table index in range for values that are not valid. The zero value counts
  // as January with day 0, which gives day number -1.
  Int month = d.month < 1 ? 1 : d.month > 12 ? 12 : d.month;
  // Whole years, then the leap days of the years before this one, then the day within the year.
  // For 1970-01-01: 365 * 1970 = 719050, plus 1973 / 4 = 493, minus 3 * 4 for the full 400-year
  // cycles, minus 369 / 100 = 3 for the centuries since, gives 719528; times 86400 that is
  // Seconds1970.
  Long days = 365 * y + (y + 3) / 4 - 3 * ((y - 1) / 400) - ((y - 1) % 400) / 100 + DaysBeforeMonth[month - 1] + d.day - 1;
  // The table is for common years, so this year's own leap day is added from March on.
  if (LeapYear(d.year) && d.month >= 3) days++;
  return days;
}

// Floor division, so that times before year 0 still get a time of day from 0 to 86399.
Long FloorDiv(Long a, Long b) { return a / b - (a % b < 0); }

void SetFrom(DateTime &d, const tm &t) {
  d.second = Byte(t.tm_sec > 59 ? 59 : t.tm_sec);  // a leap second is kept in its minute
  d.minute = Byte(t.tm_min);
  d.hour = Byte(t.tm_hour);
  d.day = Byte(t.tm_mday);
  d.month = Byte(t.tm_mon + 1);
  // Added in 64 bits, as tm_year near the top of its range would overflow an int.
  d.year = Int(Long(t.tm_year) + 1900);
}

// convert is localtime_r or gmtime_r; when it returns null the fields become the zero value
// instead of keeping old contents.
DateTime &FromSystemClock(DateTime &d, tm *(*convert)(const time_t *, tm *)) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm t;
  if (convert(&now.tv_sec, &t)) SetFrom(d, t);
  else d.zero();
  return d;
}

// "year-month-day hour<sep>minute[<sep>second]".
Str Text(const DateTime &d, Char8 separator, Bool seconds) {
  // sep makes a terminated string of the separator, since it is passed to Append as text.
  Char8 text[64] = {}, sep[2] = {separator, 0};
  NumberTemp temp;
  Int size = Elms(text);
  Append(text, TextInt(d.year, temp), size);
  Append(text, "-", size);
  Append(text, TextInt(Int(d.month), temp, 2), size);
  Append(text, "-", size);
  Append(text, TextInt(Int(d.day), temp, 2), size);
  Append(text, " ", size);
  Append(text, TextInt(Int(d.hour), temp, 2), size);
  Append(text, sep, size);
  Append(text, TextInt(Int(d.minute), temp, 2), size);
  if (seconds) {
    Append(text, sep, size);
    Append(text, TextInt(Int(d.second), temp, 2), size);
  }
  return text;
}

// One unit up; true when the field reached its limit and wrapped to 0 (carry).
Bool Increment(Byte &field, Int limit) {
  // A field already above the limit also goes to 0 and carries: 75 seconds step to 0 and the next
  // minute.
  if (++field < limit) return false;
  field = 0;
  return true;
}
// One unit down; true when the field was 0 and wrapped to top (borrow).
Bool Decrement(Byte &field, Byte top) {
  if (field) {
    field--;
    return false;
  }
  field = top;
  return true;
}
}  // namespace

Int MonthDays(Int month) {
  static constexpr Int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 ? Days[month - 1] : -1;
}
Int MonthDays(Int month, Int year) { return month == 2 && LeapYear(year) ? 29 : MonthDays(month); }

DateTime &DateTime::zero() {
  *this = DateTime{};
  return *this;
}

Bool DateTime::valid() const {
  return second < 60 && minute < 60 && hour < 24 && month >= 1 && month <= 12 && day >= 1 &&
         day <= MonthDays(month, year);
}

DateTime &DateTime::getLocal() { return FromSystemClock(*this, localtime_r); }
DateTime &DateTime::getUTC() { return FromSystemClock(*this, gmtime_r); }

DateTime &DateTime::toLocal() {
  if (!valid()) return *this;
  time_t utc = time_t(seconds1970());
  tm t;
  if (localtime_r(&utc, &t)) SetFrom(*this, t);
  return *this;
}

DateTime &DateTime::toUTC() {
  // tm_year is an int counted from 1900, so the earliest years would overflow the subtraction
  // below.
  if (!valid() || Long(year) - 1900 < INT_MIN) return *this;
  tm t = {};
  t.tm_sec = second;
  t.tm_min = minute;
  t.tm_hour = hour;
  t.tm_mday = day;
  t.tm_mon = month - 1;
  t.tm_year = year - 1900;
  t.tm_isdst = -1;  // let the time-zone rules decide
  t.tm_wday = -1;   // set by a successful conversion (its result -1 is a valid time)
  time_t utc = mktime(&t);
  if (t.tm_wday >= 0) from1970s(Long(utc));
  return *this;
}

Str DateTime::asText(Bool seconds) const { return Text(*this, ':', seconds); }
Str DateTime::asFileText(Bool seconds) const { return Text(*this, ',', seconds); }

// Reads asText's form; asFileText's has no ':' and so gives the zero value.
DateTime &DateTime::fromText(const Str &text) {
  Memc<Str> parts = Split(text, ' ');
  if (parts.elms() != 2) return zero();
  Memc<Str> date = Split(parts[0], '-'), time = Split(parts[1], ':');
  if (date.elms() != 3 || time.elms() < 2 || time.elms() > 3) return zero();
  year = TextInt(static_cast<CChar *>(date[0]));
  month = Byte(TextInt(static_cast<CChar *>(date[1])));
  day = Byte(TextInt(static_cast<CChar *>(date[2])));
  hour = Byte(TextInt(static_cast<CChar *>(time[0])));
  minute = Byte(TextInt(static_cast<CChar *>(time[1])));
  second = time.elms() == 3 ? Byte(TextInt(static_cast<CChar *>(time[2]))) : 0;
  return *this;
}

Int DateTime::days() const { return Int(DayNumber(*this)); }
// The 64-bit day number comes first, which makes the whole sum 64-bit; even the largest Int year
// stays near 7e16 seconds.
Long DateTime::seconds() const { return DayNumber(*this) * 86400 + hour * 3600 + minute * 60 + second; }
Long DateTime::seconds1970() const { return seconds() - Seconds1970; }

DateTime &DateTime::fromSeconds(Long s) {
  // Days are floored and the remainder made positive to match: -1 gives day -1 and time 86399,
  // which is 23:59:59.
  Long days = FloorDiv(s, 86400), time = s % 86400 + (s % 86400 < 0 ? 86400 : 0);
  hour = Byte(time / 3600);
  minute = Byte(time / 60 % 60);
  second = Byte(time % 60);

  // 400-year cycles start with a leap year; a cycle's first century has one day more than the
  // others, whose first 4 years have one day less (their first year is no leap year).
  Long cycles = FloorDiv(days, DaysIn400Years), y = cycles * 400;
  // Now 0 to 146096, whatever the sign of s, so the plain divisions below are enough. Day 719528
  // (1970-01-01) gives 4 cycles, y = 1600 and 135140 days left.
  days -= cycles * DaysIn400Years;
  Bool leap_century = days < DaysIn100Years + 1;
  // Takes off the longer first century, then whole centuries of 36524 days: 135140 - 36525 = 98615
  // holds two more, so y = 1900 with 25567 days left.
  if (!leap_century) {
    days -= DaysIn100Years + 1;
    y += 100 * (1 + days / DaysIn100Years);
    days %= DaysIn100Years;
  }
  Bool leap = false;
  // The first four years of a century without a leap start are 4 * 365 = 1460 days, all common
  // years.
  if (!leap_century && days < DaysIn4Years - 1) {
    y += days / 365;
    days %= 365;
  } else {
    // Past that short group the rest falls into 1461-day groups that begin with a leap year. 25567
    // - 1460 = 24107 moves y to 1904; 16 groups make it 1968 with 731 days left.
    if (!leap_century) {
      days -= DaysIn4Years - 1;
      y += 4;
    }
    y += 4 * (days / DaysIn4Years);
    days %= DaysIn4Years;
    leap = days < 366;
    // Skips the group's leap year, then counts common years: 731 - 366 = 365 gives y = 1968 + 1 +
    // 1 = 1970, day 0 of the year.
    if (!leap) {
      days -= 366;
      y += 1 + days / 365;
      days %= 365;
    }
  }
  year = Int(y);
  // Searches down from December for the month whose first day is not after days. With leap set,
  // starts from March on are one later: day 59 is below 59 + 1, so it falls in February, and 59 -
  // 31 + 1 makes it the 29th.
  Int m = 12;
  while (m > 1 && days < DaysBeforeMonth[m - 1] + (leap && m > 2)) m--;
  day = Byte(days - DaysBeforeMonth[m - 1] - (leap && m > 2) + 1);
  month = Byte(m);
  return *this;
}
// Counts read from outside data may be anything: the sum wraps rather than overflows.
DateTime &DateTime::from1970s(Long s) { return fromSeconds(Long(ULong(s) + ULong(Seconds1970))); }
DateTime &DateTime::from1970ms(Long ms) { return from1970s(ms / 1000); }

DateTime &DateTime::incSecond() {
  if (Increment(second, 60)) incMinute();
  return *this;
}
DateTime &DateTime::incMinute() {
  if (Increment(minute, 60)) incHour();
  return *this;
}
DateTime &DateTime::incHour() {
  if (Increment(hour, 24)) incDay();
  return *this;
}
DateTime &DateTime::incDay() {
  // Every month has at least 28 days, so the month's length is looked up only beyond that.
  if (++day > 28 && day > MonthDays(month, year)) {
    day = 1;
    incMonth();
  }
  return *this;
}
DateTime &DateTime::incMonth() {
  // The day is kept, so 31 January becomes 31 February, which valid rejects.
  if (++month > 12) {
    month = 1;
    // Unsigned arithmetic makes the year wrap at the end of its range, where a signed step would
    // be undefined.
    year = Int(UInt(year) + 1);
  }
  return *this;
}
DateTime &DateTime::decSecond() {
  if (Decrement(second, 59)) decMinute();
  return *this;
}
DateTime &DateTime::decMinute() {
  if (Decrement(minute, 59)) decHour();
  return *this;
}
DateTime &DateTime::decHour() {
  if (Decrement(hour, 23)) decDay();
  return *this;
}
DateTime &DateTime::decDay() {
  if (day >= 2) day--;
  else {
    // The month steps back first, so the length looked up is the previous month's: 1 March 2024
    // becomes 29 February.
    decMonth();
    day = Byte(MonthDays(month, year));  // 255 for a month outside 1-12
  }
  return *this;
}
DateTime &DateTime::decMonth() {
  if (!--month) {
    month = 12;
    year = Int(UInt(year) - 1);
  }
  return *this;
}

Int Compare(const DateTime &a, const DateTime &b) {
  // Largest unit first, so the first difference decides. Comparing fields, not seconds, keeps
  // values apart that are not valid but have equal second counts.
  const Long ka[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
  const Long kb[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
  for (Int i = 0; i < 6; i++)
    if (ka[i] != kb[i]) return ka[i] < kb[i] ? -1 : 1;
  return 0;
}

Int Compare(const DateTime &a, const DateTime &b, Int tolerance) {
  // With tolerance 2, times 2 seconds apart are equal and 3 seconds apart are not.
  Long d = DateTimeDiff(a, b);
  return d < -Long(tolerance) ? -1 : d <= tolerance ? 0 : 1;
}

Long DateTimeDiff(const DateTime &a, const DateTime &b) { return a.seconds() - b.seconds(); }
Long DateTimeSum(const DateTime &a, const DateTime &b) { return a.seconds() + b.seconds(); }

Str TimeSpanText(Long seconds, Bool short_form, Int parts) {
  if (!parts) return Str();
  // Units from years down to seconds: long singular, long plural, short.
  static constexpr CChar8 *Units[6][3] = {
      {" year", " years", "y"}, {" month", " months", "mo"}, {" day", " days", "d"},
      {" hour", " hours", "h"}, {" min", " min", "m"},       {" sec", " sec", "s"},
  };
  // Negating in unsigned arithmetic also works for the smallest Long, whose positive value a Long
  // cannot hold.
  ULong s = seconds < 0 ? 0 - ULong(seconds) : ULong(seconds), rest = s % 31557600, rest2 = rest % 2629800;
  const ULong value[6] = {s / 31557600, rest / 2629800, rest2 / 86400, rest2 / 3600 % 24, rest2 / 60 % 60, rest2 % 60};

  Char8 text[96] = {};
  NumberTemp temp;
  Int size = Elms(text);
  if (seconds < 0) Append(text, "-", size);
  // Stops at seconds even when they are 0, so a zero duration reads "0 sec".
  Int unit = 0;
  while (unit < 5 && !value[unit]) unit++;
  for (Int written = 0;; unit++) {
    Append(text, TextInt(value[unit], temp), size);
    // Months written after years are "m" in the short form.
    Append(text, short_form ? (unit == 1 && written ? "m" : Units[unit][2]) : Units[unit][value[unit] == 1 ? 0 : 1], size);
    // At most two units are written, and they must be neighbours: with parts 2, 90061 seconds give
    // "1 day 1 hour", but 86405 give just "1 day", as the hours are 0.
    if (++written == 2 || (parts < 2 && parts > -2) || unit == 5 || !value[unit + 1]) break;
    Append(text, " ", size);
  }
  return text;
}
}  // namespace XN
