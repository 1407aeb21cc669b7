#pragma once

#include <chrono>
#include <ctime>

namespace kytest {

// The moment a wall clock in this machine's time zone shows.
inline std::chrono::system_clock::time_point localTime(int year, int month, int day, int h, int m, int s, int ms) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

}  // namespace kytest
