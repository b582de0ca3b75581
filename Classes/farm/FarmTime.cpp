#include "farm/FarmTime.h"

#include "core/Clock.h"

namespace farmtime {

LocalTime fromEpoch(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  return {t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

LocalTime now() { return fromEpoch(engine::Clock::instance().now()); }

double secondsSince(const LocalTime& stored) {
  std::time_t current = engine::Clock::instance().now();
  std::tm t{};
  localtime_r(&current, &t);
  t.tm_year = stored.year;
  t.tm_mon = stored.month;
  t.tm_mday = stored.day;
  t.tm_hour = stored.hour;
  t.tm_min = stored.minutes;
  t.tm_sec = stored.second;
  // Today's daylight-saving flag would shift a time stored in the other season by an hour.
  t.tm_isdst = -1;
  return std::difftime(current, std::mktime(&t));
}

}  // namespace farmtime
