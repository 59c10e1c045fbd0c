#include "config/CsvLine.h"

namespace game {

namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// Where the closing quote of a quoted field opened at line[open] stands, or kNone when none fits.
// The body is read as a run of single non-quote characters and doubled quotes; it must hold at
// least one of them. A lone quote after the body closes it. When the line ends first, the field
// still closes on the first quote of the last doubled quote that follows some body, which is where
// a backtracking matcher settles, and the second quote of that pair starts the next field.
size_t ClosingQuote(std::string_view line, size_t open) {
    size_t lastPair = kNone;
    size_t p = open + 1;
    while (p < line.size()) {
        if (line[p] != '"') {
            ++p;
            continue;
        }
        bool doubled = p + 1 < line.size() && line[p + 1] == '"';
        if (!doubled) return p > open + 1 ? p : lastPair;
        if (p > open + 1) lastPair = p;
        p += 2;
    }
    return lastPair;
}

}  // namespace

void SplitCsvLine(std::string_view line, std::vector<std::string_view>& out) {
    size_t p = 0;
    while (p < line.size()) {
        char c = line[p];
        if (IsBreak(c)) {
            // An empty field. A comma is consumed with it; a carriage return or line feed is not
            // part of any field, and scanning goes on after it.
            out.push_back(line.substr(p, 0));
            ++p;
            continue;
        }
        if (c == '"') {
            size_t close = ClosingQuote(line, p);
            if (close != kNone) {
                out.push_back(line.substr(p + 1, close - p - 1));
                p = close + 1;
                if (p < line.size() && line[p] == ',') ++p;
                continue;
            }
        }
        size_t end = p;
        while (end < line.size() && !IsBreak(line[end])) ++end;
        out.push_back(line.substr(p, end - p));
        p = end;
        if (p < line.size() && line[p] == ',') ++p;
    }
}

std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string_view> views;
    SplitCsvLine(line, views);
    return std::vector<std::string>(views.begin(), views.end());
}

}  // namespace game
