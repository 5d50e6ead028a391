/*
 * Checks DateTime's calendar arithmetic, text and file forms, comparisons and time zone
 * conversions. Dates are built field by field with Make and compared through Fields or SameFields,
 * so a failure shows whole dates. Day numbers are held against the calendar of std::chrono, and
 * conversions from seconds are checked by going there and back over random dates and over each day
 * of the years 0 to 9999. The zone tests set TZ first, because local time depends on it.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "file/File.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
// Does no range check, so tests can build invalid dates on purpose. Fields other than the year are
// cut to a Byte: an hour of -1 would be stored as 255.
DateTime Make(Int year, Int month, Int day, Int hour = 0, Int minute = 0, Int second = 0) {
  DateTime d;
  d.year = year;
  d.month = Byte(month);
  d.day = Byte(day);
  d.hour = Byte(hour);
  d.minute = Byte(minute);
  d.second = Byte(second);
  return d;
}

// Every field, for messages and comparisons.
std::string Fields(const DateTime &d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " +
         std::to_string(d.hour) + ":" + std::to_string(d.minute) + ":" + std::to_string(d.second);
}

// Compares the numbers without building text. The long loops below use it, and their Fields
// messages are built only when an assertion fails.
bool SameFields(const DateTime &a, const DateTime &b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

// The day number by the standard library's calendar.
Long ChronoDays(Int year, Int month, Int day) {
  using namespace std::chrono;
  // sys_days counts from 1970, so the day of 1 January of year 0 is subtracted to move the origin
  // to where DateTime::days has its zero. For 1970-01-01 this gives 0 - (-719528) = 719528.
  return (sys_days(std::chrono::year(year) / month / day) - sys_days(std::chrono::year(0) / 1 / 1)).count();
}

}  // namespace

TEST(DateTime, DayNumbersOfTheCalendar) {
  EXPECT_EQ(Make(1970, 1, 1).days(), 719528);
  EXPECT_EQ(Make(1, 1, 1).days(), 366);  // year 0 is a leap year
  EXPECT_EQ(Make(0, 1, 1).days(), 0);
  EXPECT_EQ(Make(1970, 1, 1).seconds1970(), 0);
  EXPECT_EQ(Make(1970, 1, 1).seconds(), Seconds1970);
  // The time 01:02:03 is 3600 + 120 + 3 = 3723 seconds. The day number becomes a Long before the
  // multiplication, as 730545 * 86400 is about 63 billion and does not fit in 32 bits.
  EXPECT_EQ(Make(2000, 3, 1, 1, 2, 3).seconds(), Long(Make(2000, 3, 1).days()) * 86400 + 3723);
  // Against the standard library over the turns of centuries and leap days.
  for (Int year : {0, 1, 4, 99, 100, 101, 399, 400, 1600, 1700, 1899, 1900, 2000, 2024, 2100, 9999})
    for (Int month = 1; month <= 12; month++)
      for (Int day : {1, 28, MonthDays(month, year)})
        EXPECT_EQ(Make(year, month, day).days(), ChronoDays(year, month, day)) << year << "-" << month << "-" << day;
}

TEST(DateTime, FromSecondsInvertsSecondsOverRandomDates) {
  // The fixed seed repeats the same generator output on each run, so a failing date can be met
  // again with the same build.
  std::mt19937 random(20150307);
  for (Int i = 0; i < 200000; i++) {
    // Year and month are drawn first because the range of the day depends on both: 29 days for
    // February 2024, 28 for February 2023.
    Int year = Int(random() % 10000), month = Int(random() % 12) + 1;
    DateTime d = Make(year, month, Int(random() % MonthDays(month, year)) + 1, Int(random() % 24), Int(random() % 60),
                      Int(random() % 60));
    ASSERT_TRUE(d.valid()) << Fields(d);
    DateTime back;
    back.fromSeconds(d.seconds());
    ASSERT_TRUE(SameFields(back, d)) << Fields(back) << " " << Fields(d);
    ASSERT_EQ(d.days(), ChronoDays(year, month, d.day)) << Fields(d);
  }
}

// Walks about 3.65 million days with two independent counters: fromSeconds computes each date
// afresh, while expected moves on from the previous date by incSecond alone. An error in either
// one makes them part at the first wrong day.
TEST(DateTime, EveryDayFromYear0To9999FollowsTheDayBefore) {
  DateTime expected = Make(0, 1, 1, 23, 59, 59);
  Int last = Make(9999, 12, 31).days();
  for (Int day = 0; day <= last; day++) {
    DateTime d;
    // 86399 is the last second of a day, so a result rounded up into the next day would show here.
    d.fromSeconds(Long(day) * 86400 + 86399);
    ASSERT_TRUE(SameFields(d, expected)) << day << ": " << Fields(d) << " " << Fields(expected);
    expected.incSecond();  // 23:59:59 -> 00:00:00 of the next day
    // incSecond has left midnight of the new day; the time goes back to its last second so that
    // the next round crosses midnight again.
    expected.hour = 23;
    expected.minute = 59;
    expected.second = 59;
  }
}

TEST(DateTime, From1970Forms) {
  DateTime d;
  EXPECT_EQ(Fields(d.from1970s(0)), Fields(Make(1970, 1, 1)));
  EXPECT_EQ(Fields(d.from1970s(1425719102)), Fields(Make(2015, 3, 7, 9, 5, 2)));
  // The 999 milliseconds are dropped, not rounded up to 09:05:03.
  EXPECT_EQ(Fields(d.from1970ms(1425719102999)), Fields(Make(2015, 3, 7, 9, 5, 2)));
  // Negative counts round down: one second before the origin is the last second of the previous
  // year. Year 0 exists in this calendar, so the year before it is -1.
  EXPECT_EQ(Fields(d.from1970s(-1)), Fields(Make(1969, 12, 31, 23, 59, 59)));
  EXPECT_EQ(Fields(d.fromSeconds(-1)), Fields(Make(-1, 12, 31, 23, 59, 59)));
  // Any count gives a time of day (the date of such counts is of no use, but no fault).
  for (Long s : {INT64_MIN, INT64_MIN + 1, INT64_MAX, INT64_MAX - 1}) {
    d.from1970s(s);
    EXPECT_TRUE(d.hour < 24 && d.minute < 60 && d.second < 60 && d.month >= 1 && d.month <= 12 && d.day >= 1) << s;
    d.fromSeconds(s);
    EXPECT_TRUE(d.hour < 24 && d.minute < 60 && d.second < 60 && d.month >= 1 && d.month <= 12 && d.day >= 1) << s;
  }
}

TEST(DateTime, Validity) {
  EXPECT_TRUE(Make(2016, 2, 29).valid());
  EXPECT_FALSE(Make(2015, 2, 29).valid());
  EXPECT_FALSE(Make(2016, 4, 31).valid());
  EXPECT_TRUE(Make(2000, 2, 29).valid());
  EXPECT_FALSE(Make(1900, 2, 29).valid());
  EXPECT_TRUE(Make(0, 2, 29).valid());
  EXPECT_FALSE(Make(2015, 0, 1).valid());
  EXPECT_FALSE(Make(2015, 13, 1).valid());
  EXPECT_FALSE(Make(2015, 1, 0).valid());
  EXPECT_FALSE(Make(2015, 1, 1, 24).valid());
  EXPECT_FALSE(Make(2015, 1, 1, 0, 60).valid());
  EXPECT_FALSE(Make(2015, 1, 1, 0, 0, 60).valid());
  EXPECT_FALSE(DateTime().valid());
  // A month outside 1 to 12 has no length and gives -1, which the day steps below meet when they
  // start from such a month.
  EXPECT_EQ(MonthDays(0), -1);
  EXPECT_EQ(MonthDays(13), -1);
  EXPECT_EQ(MonthDays(2, 2024), 29);
  // Without a year February has 28 days.
  EXPECT_EQ(MonthDays(2), 28);
  EXPECT_TRUE(LeapYear(-4));
  EXPECT_FALSE(LeapYear(-1));
}

TEST(DateTime, StepsCarryAndBorrow) {
  // Month steps keep the day even where the new month is shorter, so 31 January steps to 31
  // February and the result may be invalid. In the row with month 0, stepping back from day 1
  // wraps the month to 255, and the length -1 of that month is stored in the day as 255. Month 20
  // counts as past December, so its step lands on 1 January of the next year.
  struct Case {
    DateTime from;
    DateTime (*step)(DateTime);
    DateTime to;
  } cases[] = {
      {Make(2015, 12, 31), [](DateTime d) { return d.incDay(); }, Make(2016, 1, 1)},
      {Make(2016, 3, 1), [](DateTime d) { return d.decDay(); }, Make(2016, 2, 29)},
      {Make(2015, 3, 1), [](DateTime d) { return d.decDay(); }, Make(2015, 2, 28)},
      {Make(2016, 2, 28), [](DateTime d) { return d.incDay(); }, Make(2016, 2, 29)},
      {Make(2015, 12, 31, 23, 59, 59), [](DateTime d) { return d.incSecond(); }, Make(2016, 1, 1)},
      {Make(2016, 1, 1), [](DateTime d) { return d.decSecond(); }, Make(2015, 12, 31, 23, 59, 59)},
      {Make(2015, 6, 30, 23, 59), [](DateTime d) { return d.incMinute(); }, Make(2015, 7, 1)},
      {Make(2015, 7, 1), [](DateTime d) { return d.decMinute(); }, Make(2015, 6, 30, 23, 59)},
      {Make(2015, 4, 30, 23), [](DateTime d) { return d.incHour(); }, Make(2015, 5, 1)},
      {Make(2015, 5, 1), [](DateTime d) { return d.decHour(); }, Make(2015, 4, 30, 23)},
      {Make(2015, 12, 31), [](DateTime d) { return d.incMonth(); }, Make(2016, 1, 31)},  // day kept
      {Make(2015, 1, 31), [](DateTime d) { return d.decMonth(); }, Make(2014, 12, 31)},
      {Make(2015, 1, 31), [](DateTime d) { return d.incMonth(); }, Make(2015, 2, 31)},
      {Make(2015, 0, 1), [](DateTime d) { return d.decDay(); }, Make(2015, 255, 255)},  // month outside 1-12
      {Make(2015, 20, 29), [](DateTime d) { return d.incDay(); }, Make(2016, 1, 1)},
  };
  // The step takes its DateTime by value, so c.from still holds the starting date for the message.
  for (const Case &c : cases) EXPECT_EQ(Fields(c.step(c.from)), Fields(c.to)) << Fields(c.from);
}

TEST(DateTime, TextForms) {
  DateTime d = Make(2015, 3, 7, 9, 5, 2);
  EXPECT_EQ(Chars(d.asText()), u"2015-03-07 09:05");
  EXPECT_EQ(Chars(d.asText(true)), u"2015-03-07 09:05:02");
  // The file form writes commas for the colons, which Windows does not allow in file names.
  EXPECT_EQ(Chars(d.asFileText(true)), u"2015-03-07 09,05,02");
  EXPECT_EQ(Chars(d.asFileText()), u"2015-03-07 09,05");
  EXPECT_EQ(Chars(Make(-44, 3, 15, 12).asText()), u"-44-03-15 12:00");
  // Month, day and time are padded to two digits, but the year is written as it is.
  EXPECT_EQ(Chars(Make(7, 1, 1).asText()), u"7-01-01 00:00");
}

TEST(DateTime, FromTextReadsTheTwoShapes) {
  struct Case {
    const char16_t *text;
    DateTime expected;
  } cases[] = {
      {u"2015-3-7 9:5", Make(2015, 3, 7, 9, 5, 0)},
      {u"2015-03-07 09:05:02", Make(2015, 3, 7, 9, 5, 2)},
      {u"2015-13-40 25:61:99", Make(2015, 13, 40, 25, 61, 99)},  // no range checks
      {u"2015-300-7 1:2", Make(2015, 44, 7, 1, 2)},                // the low 8 bits
      {u"2015.5-3-7 1:2.5", Make(2016, 3, 7, 1, 3)},               // reals rounded half away
      {u"2015-x-7 1:2", Make(2015, 0, 7, 1, 2)},                   // no number reads as 0
      {u"2015-3-7 -1:2", Make(2015, 3, 7, 255, 2)},
  };
  for (const Case &c : cases) {
    // Starts from fields that are all nonzero, so a field that fromText left alone would show. The
    // first row needs this: its text has no seconds, and they must become 0 instead of staying 6.
    DateTime d = Make(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(Fields(d.fromText(c.text)), Fields(c.expected)) << std::string(c.text, c.text + 1);
  }
}

// The separators and the number of parts must fit exactly: a doubled, leading or trailing space is
// enough to refuse the text. A minus before the year is refused too, so the text asText gives for
// a negative year cannot be read back.
TEST(DateTime, FromTextOfOtherShapesGivesZero) {
  for (const char16_t *text : {u"", u"2015-03-07", u"09:05", u"2015-03-07  09:05", u" 2015-03-07 09:05",
                               u"2015-03-07 09:05 ", u"2015-03 09:05", u"2015-03-07-01 09:05", u"2015-03-07 09",
                               u"2015-03-07 09:05:02:01", u"-5-03-07 1:2", u"2015:03:07 09-05"}) {
    DateTime d = Make(1, 2, 3, 4, 5, 6);
    d.fromText(text);
    EXPECT_EQ(Fields(d), Fields(DateTime())) << std::u16string(text).size();
  }
}

TEST(DateTime, FileFormIsNineBytes) {
  File f;
  f.writeMem();
  ASSERT_TRUE(Make(-2, 12, 31, 23, 58, 57).save(f));
  // Second, minute, hour, day and month take one byte each, then the year takes four with the
  // lowest first: -2 is FE FF FF FF.
  const std::vector<Byte> expected = {57, 58, 23, 31, 12, 0xFE, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(std::vector<Byte>(f.memData(), f.memData() + f.size()), expected);

  File r(f.memData(), 9);
  DateTime d;
  EXPECT_TRUE(d.load(r));
  EXPECT_EQ(Fields(d), Fields(Make(-2, 12, 31, 23, 58, 57)));
  for (Int size = 0; size < 9; size++) {
    File shorter(f.memData(), size);
    // The date is set beforehand to show that a load cut short at any of the lengths 0 to 8 clears
    // all fields, instead of leaving old or half-read ones.
    DateTime t = Make(2015, 3, 7);
    EXPECT_FALSE(t.load(shorter)) << size;
    EXPECT_EQ(Fields(t), Fields(DateTime())) << size;
  }
}

TEST(DateTime, Comparisons) {
  DateTime a = Make(2015, 3, 7, 9, 5, 2);
  EXPECT_EQ(Compare(a, a), 0);
  EXPECT_EQ(Compare(a, Make(2015, 3, 7, 9, 5, 3)), -1);
  EXPECT_EQ(Compare(Make(2016, 1, 1), a), 1);
  EXPECT_EQ(Compare(Make(2015, 2, 28, 23, 59, 59), a), -1);
  // The third argument is a tolerance in seconds, bounds included: 2 seconds apart counts as
  // equal, 3 seconds apart does not.
  EXPECT_EQ(Compare(a, Make(2015, 3, 7, 9, 5, 4), 2), 0);
  EXPECT_EQ(Compare(a, Make(2015, 3, 7, 9, 5, 5), 2), -1);
  EXPECT_EQ(Compare(Make(2015, 3, 7, 9, 5, 5), a, 2), 1);
  EXPECT_EQ(Compare(Make(2015, 3, 7, 9, 5, 4), a, 2), 0);
  EXPECT_EQ(DateTimeDiff(Make(2015, 3, 8), Make(2015, 3, 7)), 86400);
  // Both dates count as seconds from the start of year 0, so the sum is 1 + 2 = 3.
  EXPECT_EQ(DateTimeSum(Make(0, 1, 1, 0, 0, 1), Make(0, 1, 1, 0, 0, 2)), 3);
}

// A year counts as 31557600 seconds (365.25 days) and a month as a twelfth of that, 2629800. 86400
// + 3600 + 61 is 1 day, 1 hour, 1 minute and 1 second, cut to the number of units asked for. With
// -2 a zero second unit is left out, as in "3 days". The short form writes months as "m" after a
// year but as "mo" when they come first, where "m" would read as minutes.
TEST(DateTime, TimeSpanTexts) {
  struct Case {
    Long seconds;
    Bool short_form;
    Int parts;
    const char16_t *text;
  } cases[] = {
      {86400 + 3600 + 61, false, -2, u"1 day 1 hour"},
      {86400 + 3600 + 61, true, 1, u"1d"},
      {86400 + 3600 + 61, true, -2, u"1d 1h"},
      {86400 + 3600 + 61, false, 2, u"1 day 1 hour"},
      {45, false, 1, u"45 sec"},
      {0, false, 1, u"0 sec"},
      {0, true, 1, u"0s"},
      {-3600, false, 1, u"-1 hour"},
      {7200, false, 1, u"2 hours"},
      {120, false, -2, u"2 min"},
      {125, true, -2, u"2m 5s"},
      {31557600, false, -2, u"1 year"},
      {31557600 + 2629800 * 2, true, -2, u"1y 2m"},
      {2629800 * 2 + 86400, true, -2, u"2mo 1d"},
      {2629800, false, 1, u"1 month"},
      {2 * 31557600, false, 1, u"2 years"},
      {3 * 86400, false, -2, u"3 days"},
      {100, false, 0, u""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Chars(TimeSpanText(c.seconds, c.short_form, c.parts)), c.text) << c.seconds << " " << c.parts;
}

TEST(DateTime, LocalAndUtcUnderAFixedZone) {
  XNTest::ScopedEnvironment zone("TZ", "Europe/Warsaw");
  struct Case {
    DateTime utc, local;
  } cases[] = {
      {Make(2024, 1, 15, 12), Make(2024, 1, 15, 13)},             // winter: UTC+1
      {Make(2024, 7, 1, 12), Make(2024, 7, 1, 14)},               // summer: UTC+2
      {Make(2024, 12, 31, 23, 30), Make(2025, 1, 1, 0, 30)},      // across the year
      {Make(2024, 3, 31, 1), Make(2024, 3, 31, 3)},               // the clock jumps 02:00 -> 03:00
  };
  for (const Case &c : cases) {
    // Both conversions change d in place, so toUTC starts from the local time just made and the
    // pair checks the round trip.
    DateTime d = c.utc;
    EXPECT_EQ(Fields(d.toLocal()), Fields(c.local)) << Fields(c.utc);
    EXPECT_EQ(Fields(d.toUTC()), Fields(c.utc)) << Fields(c.local);
  }
  // 30 February is no valid date, and both conversions leave it as it was.
  DateTime invalid = Make(2024, 2, 30, 12);
  EXPECT_EQ(Fields(invalid.toLocal()), Fields(Make(2024, 2, 30, 12)));
  EXPECT_EQ(Fields(invalid.toUTC()), Fields(Make(2024, 2, 30, 12)));
}

TEST(DateTime, SystemClockInLocalTimeAndUtc) {
  XNTest::ScopedEnvironment zone("TZ", "Europe/Warsaw");
  DateTime utc, local;
  // The clock is read twice, so the comparisons below allow 5 seconds between the readings.
  utc.getUTC();
  local.getLocal();
  ASSERT_TRUE(utc.valid());
  ASSERT_TRUE(local.valid());
  // Read one after the other: within a few seconds of each other once converted.
  EXPECT_EQ(Compare(DateTime(utc).toLocal(), local, 5), 0) << Fields(utc) << " " << Fields(local);
  EXPECT_EQ(Compare(DateTime(local).toUTC(), utc, 5), 0);
  EXPECT_GE(utc.year, 2024);
}

TEST(DateTime, UtcZoneLeavesTimesAlone) {
  XNTest::ScopedEnvironment zone("TZ", "UTC");
  DateTime d = Make(2015, 3, 7, 9, 5, 2);
  EXPECT_EQ(Fields(DateTime(d).toLocal()), Fields(d));
  EXPECT_EQ(Fields(DateTime(d).toUTC()), Fields(d));
}
