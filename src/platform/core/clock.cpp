#include "platform/core/clock.h"

#include <cstdio>
#include <ctime>

#include "platform/core/time.h"

namespace engine {
namespace {

// Days from 0001-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 0001-01-01
}

struct Civil {
    int64_t y;
    int m, d;
};
Civil CivilFromDays(int64_t z) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {y + (m <= 2), m, d};
}

const int64_t kDay = 86400;
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::optional<DateTime> g_override;
// A started clock runs on from g_override with the real time counted from g_startedAt.
std::optional<double> g_startedAt;

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return DateTime{DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second};
}
int DateTime::year() const { return int(CivilFromDays(FloorDiv(seconds, kDay)).y); }
int DateTime::month() const { return CivilFromDays(FloorDiv(seconds, kDay)).m; }
int DateTime::day() const { return CivilFromDays(FloorDiv(seconds, kDay)).d; }
int DateTime::hour() const { return int((seconds - FloorDiv(seconds, kDay) * kDay) / 3600); }
int DateTime::minute() const { return int((seconds - FloorDiv(seconds, 3600) * 3600) / 60); }
int DateTime::second() const { return int(seconds - FloorDiv(seconds, 60) * 60); }

std::string DateTime::ToStoredText() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d   %02d:%02d:%02d", year(), month(), day(), hour(), minute(),
                  second());
    return buf;
}

std::string DateTime::ToGeneralText() const {
    char buf[64];
    int h12 = hour() % 12;
    if (h12 == 0) h12 = 12;
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", month(), day(), year(), h12, minute(), second(),
                  hour() < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> DateTime::ParseGeneralText(const std::string& text) {
    int mo, d, y, h, mi, s;
    char ampm[3] = {0};
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s", &mo, &d, &y, &h, &mi, &s, ampm) != 7) return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 1 || h > 12 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    std::string tt(ampm);
    if (tt != "AM" && tt != "PM") return std::nullopt;
    int hour24 = h % 12 + (tt == "PM" ? 12 : 0);
    return FromCivil(y, mo, d, hour24, mi, s);
}

namespace Clock {
DateTime Now() {
    if (g_override && g_startedAt) {
        const double ran = Time::realtimeSinceStartup() - *g_startedAt;
        return g_override->AddSeconds(ran > 0.0 ? int64_t(ran) : 0);
    }
    if (g_override) return *g_override;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}
void Set(DateTime now) {
    g_override = now;
    g_startedAt.reset();
}
void StartAt(DateTime now) {
    g_override = now;
    g_startedAt = Time::realtimeSinceStartup();
}
void Advance(int64_t seconds) {
    if (g_override) g_override = g_override->AddSeconds(seconds);
    else g_override = Now().AddSeconds(seconds);
}
void UseSystem() {
    g_override.reset();
    g_startedAt.reset();
}

std::optional<DateTime> ParseOption(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int used = -1;
    const int len = int(text.size());
    // The whole text must be one of the forms: %n says how much of it a form took.
    bool ok = std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3 && used == len;
    for (const char* form : {"%4d-%2d-%2dT%2d:%2d%n", "%4d-%2d-%2d %2d:%2d%n"})
        if (!ok) {
            used = -1;
            ok = std::sscanf(text.c_str(), form, &y, &mo, &d, &h, &mi, &used) == 5 && used == len;
        }
    for (const char* form : {"%4d-%2d-%2dT%2d:%2d:%2d%n", "%4d-%2d-%2d %2d:%2d:%2d%n"})
        if (!ok) {
            used = -1;
            ok = std::sscanf(text.c_str(), form, &y, &mo, &d, &h, &mi, &s, &used) == 6 && used == len;
        }
    if (!ok) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    return DateTime::FromCivil(y, mo, d, h, mi, s);
}
}  // namespace Clock

}  // namespace engine
