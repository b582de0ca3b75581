#pragma once

#include <ctime>

// A moment of the local calendar as the farm stores it: the fields of the system's broken-down local time
// (years since 1900, months 0 to 11). A new record holds 1 in every field.
struct LocalTime {
  int year = 1, month = 1, day = 1, hour = 1, minutes = 1, second = 1;
  bool operator==(const LocalTime&) const = default;
};

namespace farmtime {

// Now on the engine's clock, as local calendar fields.
LocalTime now();
LocalTime fromEpoch(std::time_t when);
// Seconds from the stored moment to now. The moment is converted with its own daylight-saving state, so a
// time stored in summer and read in winter is not an hour off.
double secondsSince(const LocalTime& stored);

}  // namespace farmtime
