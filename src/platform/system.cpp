#include "platform/system.h"

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct NamedMutex {
  std::string name;
  std::recursive_timed_mutex lock;
  int references = 0;
};

namespace {

std::mutex gRegistryLock;
std::map<std::string, std::unique_ptr<NamedMutex>> gMutexes;

constexpr u16 kMonthsPerYear = 12;
constexpr u16 kMaxMonthDay = 31;
constexpr u32 kDaysPerWeek = 7;

// 0 Sunday .. 6 Saturday of a Gregorian date, by the month-offset rule (no library clock, whose
// range may not reach back before 1970).
u32 WeekdayOf(u32 year, u32 month, u32 day) {
  static constexpr u32 kMonthOffset[kMonthsPerYear] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % kDaysPerWeek;
}

// The locale's text as Latin-1: UTF-8 is decoded (characters above 0xFF dropped), a Latin-1
// locale's bytes are kept, any other encoding keeps only its ASCII.
std::string ToLatin1(const char* text, bool utf8, bool latin1) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned char c = *p;
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++p;
      continue;
    }
    if (!utf8) {
      if (latin1) out += static_cast<char>(c);
      ++p;
      continue;
    }
    const int length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    u32 code = length == 2 ? c & 0x1Fu : length == 3 ? c & 0x0Fu : c & 0x07u;
    int taken = 1;
    while (taken < length && (p[taken] & 0xC0) == 0x80) code = (code << 6) | (p[taken++] & 0x3Fu);
    if (length > 1 && taken == length && code <= 0xFF) out += static_cast<char>(code);
    p += taken;
  }
  return out;
}

// The weekday and month names of the user's LC_TIME locale (the C names when it cannot be had).
struct DateNames {
  std::string weekday, month;
};
// The user's locale as the environment names it. Loading one reads the system's locale files,
// so it is kept until the environment names another (the turn screen draws the date each frame).
std::string LocaleEnvironment() {
  std::string key;
  for (const char* name : {"LC_ALL", "LC_TIME", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    key += value != nullptr ? value : "";
    key += '\n';
  }
  return key;
}

locale_t UserLocale() {
  static locale_t kept = static_cast<locale_t>(0);
  static std::string keptFor;
  const std::string key = LocaleEnvironment();
  if (kept != static_cast<locale_t>(0) && key == keptFor) return kept;
  if (kept != static_cast<locale_t>(0)) freelocale(kept);
  kept = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (kept == static_cast<locale_t>(0)) kept = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  keptFor = key;
  return kept;
}

DateNames UserDateNames(u32 weekday, u32 month) {
  const locale_t locale = UserLocale();
  if (locale == static_cast<locale_t>(0)) return {};
  const char* codeset = nl_langinfo_l(CODESET, locale);
  const bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  const bool latin1 = codeset != nullptr && std::strcmp(codeset, "ISO-8859-1") == 0;
  DateNames names{ToLatin1(nl_langinfo_l(static_cast<nl_item>(DAY_1 + weekday), locale), utf8, latin1),
                  ToLatin1(nl_langinfo_l(static_cast<nl_item>(MON_1 + month - 1), locale), utf8, latin1)};
  return names;
}

}  // namespace

MutexHandle CreateMutexA(const char* name) {
  std::lock_guard<std::mutex> guard(gRegistryLock);
  const std::string key = name != nullptr ? name : "";
  auto& slot = gMutexes[key];
  if (!slot) {
    slot = std::make_unique<NamedMutex>();
    slot->name = key;
  }
  ++slot->references;
  return slot.get();
}

u32 WaitForSingleObject(MutexHandle mutex, u32 timeoutMs) {
  if (mutex == nullptr) return WAIT_FAILED;
  // A free lock is taken without reading the clock: every shape drawn takes one.
  if (mutex->lock.try_lock()) return WAIT_OBJECT_0;
  return mutex->lock.try_lock_for(std::chrono::milliseconds(timeoutMs)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

bool ReleaseMutex(MutexHandle mutex) {
  if (mutex == nullptr) return false;
  mutex->lock.unlock();
  return true;
}

bool CloseHandle(MutexHandle mutex) {
  if (mutex == nullptr) return false;
  std::lock_guard<std::mutex> guard(gRegistryLock);
  if (--mutex->references > 0) return true;
  gMutexes.erase(mutex->name);
  return true;
}

bool ReadRegisteredOwnerName(char* buf, std::size_t cap) {
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr || entry->pw_gecos == nullptr) return false;
  std::string name(entry->pw_gecos);
  name = name.substr(0, name.find(','));
  if (name.empty() || cap == 0) return false;
  CopyText(buf, cap, name.c_str());
  return true;
}

MemoryStatusRec GlobalMemoryStatus() {
  struct sysinfo info{};
  if (sysinfo(&info) != 0) return {0, 0};
  const u64 unit = info.mem_unit != 0 ? info.mem_unit : 1;
  return {static_cast<u64>(info.totalram) * unit, static_cast<u64>(info.freeram) * unit};
}

i32 GetDateFormatA(u32 /*locale*/, u32 flags, const SystemTimeRec* date, const char* format, char* out, i32 cap) {
  if (date == nullptr || format != nullptr || flags != DATE_LONGDATE || out == nullptr || cap <= 0) return 0;
  if (date->month < 1 || date->month > kMonthsPerYear || date->day < 1 || date->day > kMaxMonthDay) return 0;
  const DateNames names = UserDateNames(WeekdayOf(date->year, date->month, date->day), date->month);
  const int n = std::snprintf(out, static_cast<std::size_t>(cap), "%s, %s %u, %u", names.weekday.c_str(),
                              names.month.c_str(), static_cast<unsigned>(date->day), static_cast<unsigned>(date->year));
  if (n < 0) return 0;
  return (n < cap ? n : cap - 1) + 1;
}
