// SplitCsvLine against the regular expression that defines the localization table's fields:
// successive matches of the pattern below, the named group "x" being the field. std::regex has no
// named groups, so the test turns each "(?<x>" into a plain group and reads whichever of those
// groups took part in a match.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "config/CsvLine.h"

namespace {

// The pattern exactly as the localization format gives it.
const std::string kPattern = R"re((((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?))re";

struct Converted {
    std::string pattern;
    std::vector<size_t> fieldGroups;  // the groups that were named "x"
};

// Drops the group names and numbers the groups as std::regex will: every "(" opens a group except
// "(?=", "(?!" and "(?:"; "(?<x>" opens one that is a field.
Converted ConvertNamedGroups(const std::string& pattern) {
    Converted out;
    size_t groups = 0;
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\') {
            out.pattern += pattern.substr(i, 2);
            ++i;
            continue;
        }
        if (inClass) {
            inClass = c != ']';
            out.pattern += c;
            continue;
        }
        if (c == '[') inClass = true;
        if (c == '(' && pattern.compare(i, 5, "(?<x>") == 0) {
            out.fieldGroups.push_back(++groups);
            out.pattern += '(';
            i += 4;
            continue;
        }
        if (c == '(' && (i + 1 >= pattern.size() || pattern[i + 1] != '?')) ++groups;
        out.pattern += c;
    }
    return out;
}

std::vector<std::string> RegexFields(const std::string& line) {
    static const Converted converted = ConvertNamedGroups(kPattern);
    static const std::regex re(converted.pattern, std::regex::ECMAScript);
    std::vector<std::string> fields;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it) {
        std::string value;
        for (size_t g : converted.fieldGroups)
            if ((*it)[g].matched) value = (*it)[g].str();
        fields.push_back(value);
    }
    return fields;
}

TEST(SplitCsvLine, TheConvertedPatternKeepsThreeFieldGroups) {
    Converted c = ConvertNamedGroups(kPattern);
    EXPECT_EQ(c.pattern, R"re(((((?=[,\r\n]+))|"(([^"]|"")+)"|([^,\r\n]+)),?))re");
    EXPECT_EQ(c.fieldGroups, (std::vector<size_t>{3, 4, 6}));
}

TEST(SplitCsvLine, ListedCases) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a,b,", {"a", "b"}},                          // a trailing comma gives no empty last field
        {"a,,b", {"a", "", "b"}},                      // two commas give an empty field between
        {",a", {"", "a"}},                             // a leading comma gives an empty first field
        {"", {}},                                      // nothing at all
        {"KEY,\"one, two\",x", {"KEY", "one, two", "x"}},  // a quoted field keeps its commas
        {"K,\"say \"\"hi\"\"\"", {"K", "say \"\"hi\"\""}},  // a doubled quote stays doubled
        {"K,\"open,x", {"K", "\"open", "x"}},          // an unmatched quote belongs to an unquoted field
        {"a,b\r", {"a", "b", ""}},                     // a carriage return is an empty field of its own
        {"a\r\nb", {"a", "", "", "b"}},
        {"\"\",x", {"\"\"", "x"}},                     // two quotes alone are not a quoted field
        {"\"a\"\"", {"a", "\""}},                      // the body closes on the last pair when the line ends
        {"\"a\"b,c", {"a", "b", "c"}},                 // text after a closing quote is the next field
        {"\"\"\"a\",z", {"\"\"a", "z"}},
        {"Hi <<there>>,Salut", {"Hi <<there>>", "Salut"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::SplitCsvLine(c.line), c.fields) << "line: " << c.line;
        EXPECT_EQ(RegexFields(c.line), c.fields) << "regex disagrees with the listed fields for: " << c.line;
    }
}

TEST(SplitCsvLine, AgreesWithTheRegexOnGeneratedLines) {
    // Quotes, commas and line breaks are over-represented: they are where the two could part.
    const std::string alphabet[] = {"a", "b", " ", ",", ",", "\"", "\"", "\"\"", "\r", "\n", "\xC3\xA9", "x"};
    std::mt19937 rng(20240311u);
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string line;
        int pieces = static_cast<int>(rng() % 24);
        for (int k = 0; k < pieces; ++k) line += alphabet[rng() % std::size(alphabet)];
        std::vector<std::string> expected = RegexFields(line);
        ASSERT_EQ(game::SplitCsvLine(line), expected) << "line #" << i << ": [" << line << "]";
        ++checked;
    }
    EXPECT_EQ(checked, 4000);
}

TEST(SplitCsvLine, ViewsPointIntoTheLine) {
    std::string line = "k,\"v,w\",z";
    std::vector<std::string_view> fields;
    game::SplitCsvLine(line, fields);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1], "v,w");
    EXPECT_EQ(fields[1].data(), line.data() + 3);
}

}  // namespace
