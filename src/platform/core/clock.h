// The wall clock in local time, as plain civil date-times. Tests set the clock (or move it on) to
// drive stamina regeneration, login days and timed offers; --clock starts a running clock at a
// chosen moment, and the developer keys move it on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct DateTime {
    // Seconds since 0001-01-01 00:00:00 of the local calendar (no time zone inside).
    int64_t seconds = 0;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    int year() const;
    int month() const;   // 1..12
    int day() const;     // 1..31
    int hour() const;
    int minute() const;
    int second() const;
    DateTime date() const { return DateTime{seconds - seconds % 86400}; }
    DateTime AddSeconds(int64_t s) const { return DateTime{seconds + s}; }
    int64_t operator-(const DateTime& o) const { return seconds - o.seconds; }
    auto operator<=>(const DateTime&) const = default;

    // "yyyy-MM-dd   HH:mm:ss" (three spaces), the game's stored date-time text.
    std::string ToStoredText() const;
    // The general date-time form of the player's locale ("M/d/yyyy h:mm:ss tt").
    std::string ToGeneralText() const;
    static std::optional<DateTime> ParseGeneralText(const std::string& text);
};

namespace Clock {
DateTime Now();
void Set(DateTime now);         // freezes the clock at now
void StartAt(DateTime now);     // a clock that runs on from now with the game's real time
void Advance(int64_t seconds);  // moves a set or started clock on
void UseSystem();               // back to the real clock

// "2027-01-03T09:00", "2027-01-03T09:00:30", "2027-01-03 09:00" or "2027-01-03" (midnight).
std::optional<DateTime> ParseOption(const std::string& text);
}  // namespace Clock

}  // namespace engine
