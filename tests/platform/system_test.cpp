/*
 * Checks the text GetDateFormatA makes for long dates, what it refuses, and how it fits a short
 * buffer. The fixture sets LC_ALL to C before each test and restores it afterwards, so the
 * expected English names don't depend on the machine's settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system.h"

namespace {

// Runs the formatter with the user's locale forced to the C locale.
class LongDate : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("LC_ALL");
    // Unset and empty are kept apart, so that TearDown can remove a variable that was not there.
    // The value is copied because setenv may invalidate the pointer from getenv.
    hadLcAll_ = old != nullptr;
    if (hadLcAll_) oldLcAll_ = old;
    setenv("LC_ALL", "C", 1);
  }
  void TearDown() override {
    if (hadLcAll_) {
      setenv("LC_ALL", oldLcAll_.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  static std::string Format(u16 year, u16 month, u16 day, i32 cap = 150) {
    const SystemTimeRec date{year, month, day};
    char out[200] = "untouched";
    const i32 n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, out, cap);
    return n == 0 ? std::string("<none>") : std::string(out);
  }

 private:
  bool hadLcAll_ = false;
  std::string oldLcAll_;
};

TEST_F(LongDate, NamesTheWeekdayOfDatesBeforeTheLibraryClock) {
  struct Case {
    u16 year, month, day;
    const char* expected;
  };
  const Case cases[] = {
      {1943, 11, 8, "Monday, November 8, 1943"},
      {1900, 1, 1, "Monday, January 1, 1900"},
      {1944, 2, 29, "Tuesday, February 29, 1944"},
      {1941, 12, 7, "Sunday, December 7, 1941"},
      {1945, 3, 1, "Thursday, March 1, 1945"},
      {2000, 1, 1, "Saturday, January 1, 2000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.year, c.month, c.day), c.expected);
}

TEST_F(LongDate, RefusesBadDatesAndCutsToTheBuffer) {
  EXPECT_EQ(Format(1943, 0, 8), "<none>");
  EXPECT_EQ(Format(1943, 13, 8), "<none>");
  EXPECT_EQ(Format(1943, 11, 0), "<none>");
  EXPECT_EQ(Format(1943, 11, 8, 0), "<none>");
  // Seven bytes hold the six letters of Monday and the terminator: a short buffer cuts the text,
  // while a size of 0 gives none.
  EXPECT_EQ(Format(1943, 11, 8, 7), "Monday");
  const SystemTimeRec date{1943, 11, 8};
  char out[32];
  // The result counts the terminator: 24 characters plus one.
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, out, sizeof out), 25);
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, "dd MM", out, sizeof out), 0);
}

}  // namespace
