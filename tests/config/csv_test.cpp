// The design-table reader: lookups by row and column name, line ends, numbers, broken files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/CSV.h"
#include "infra/Debug.h"

using game::CSV;
using game::Debug;

namespace {

// Returns the table by value, which rules out ASSERT here, so a failed load is reported and the
// test goes on with an empty table. The label is the file name that appears in log messages.
CSV Load(std::string_view text, std::string_view label = "test.csv") {
    CSV csv;
    EXPECT_TRUE(csv.loadDataPublic(text, label));
    return csv;
}

// Writes each row, the header included, as its cells with "|" between them, so that empty cells
// can be seen: "r,1," becomes "r|1|".
std::vector<std::string> Rows(const CSV& csv) {
    std::vector<std::string> rows;
    for (int r = 0; r < csv.getCount(); ++r) {
        std::string row;
        for (int c = 0; c < csv.getRowSize(r); ++c) row += (c ? "|" : "") + std::string(csv.getString(r, c));
        rows.push_back(row);
    }
    return rows;
}

// True if at least one logged line contains the text, for tests that care about one message and
// not about how many others there are.
bool LogHas(std::string_view part) {
    return std::any_of(Debug::lines().begin(), Debug::lines().end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The log is shared by the whole process, so it is emptied before each test; the counts of logged
// lines below would otherwise include messages of earlier tests.
class CsvTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Clear(); }
};

TEST_F(CsvTest, ColumnsAreFoundByNameFromTheSecondColumnOn) {
    // "level" stands in columns 1 and 3 with the values 10 and 99, so the value read shows which
    // of the two was found.
    CSV csv = Load("id,level,type,level\n1,10,2,99\n");
    EXPECT_EQ(csv.getcol("id"), -1);  // column 0 is the row label
    EXPECT_EQ(csv.getcol("level"), 1);  // a repeated name finds the lower index
    EXPECT_EQ(csv.getcol("type"), 2);
    EXPECT_EQ(csv.getcol("Type"), -1);  // exact, case-sensitive
    EXPECT_EQ(csv.getcol(""), -1);
    EXPECT_EQ(csv.getInt(1, "level"), 10);
}

TEST_F(CsvTest, MissingRowsColumnsAndCellsReadAsZeroOrEmpty) {
    // The rows differ in length on purpose: row 1 has an empty cell in the middle, row 2 ends
    // after column 1 and row 5 has just its label and one number.
    CSV csv = Load("id,a,b,c\n1,5,,7\n2,8\n3,1,2,3\n4,x,y,z\n5,42\n");
    struct Case {
        int row;
        const char* column;
        int asInt;
        const char* asText;
    };
    const Case cases[] = {
        {1, "a", 5, "5"},     {1, "b", 0, ""},      // an empty middle field
        {2, "c", 0, ""},                            // a row shorter than the header
        {csv.getCount(), "a", 0, ""},               // one past the last row
        {-1, "a", 0, ""},     {1, "nope", 0, ""},   // no such row, no such column
        {5, "NULL", 42, "" },                       // "NULL" is column 1 for numbers
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csv.getInt(c.row, c.column), c.asInt) << c.row << "/" << c.column;
        EXPECT_EQ(csv.getString(c.row, c.column), c.asText) << c.row << "/" << c.column;
        // The "NULL" case is the exception. Only getInt takes that name as column 1 and answers
        // 42; getFloat gives 0 and getString gives an empty text.
        EXPECT_EQ(csv.getFloat(c.row, c.column), std::string_view(c.column) == "NULL" ? 0.0f : float(c.asInt));
    }
    EXPECT_EQ(csv.getInt(1, 3), 7);
    EXPECT_EQ(csv.getString(1, 99), "");
    // getCount includes the header and length does not, so 6 rows in all are 5 rows of data, and
    // the last data row has the index length().
    EXPECT_EQ(csv.getCount(), 6);
    EXPECT_EQ(csv.length(), 5);
}

TEST_F(CsvTest, EmptyTablesAnswerEveryLookupWithZero) {
    CSV fresh;
    EXPECT_EQ(fresh.getCount(), 0);
    EXPECT_EQ(fresh.length(), 0);
    EXPECT_EQ(fresh.getcol("a"), -1);
    EXPECT_EQ(fresh.getInt(1, "NULL"), 0);
    EXPECT_EQ(fresh.getString(0, 0), "");

    CSV empty = Load("");
    EXPECT_EQ(empty.getCount(), 0);
    // A table that was never loaded has length 0, but one loaded from empty text has no header to
    // subtract and gives -1. A loop from row 1 up to length() runs zero times in both cases.
    EXPECT_EQ(empty.length(), -1);
    EXPECT_EQ(empty.getInt(0, "NULL"), 0);
    EXPECT_TRUE(Debug::lines().empty());
}

TEST_F(CsvTest, LineEnds) {
    const std::vector<std::string> expected = {"h|a|b", "r1|1|2", "r2|3|4"};
    // The same table with no final line end, with LF, with CRLF and with CR alone. All four must
    // give the same three rows; a line end after the last row does not add an empty one.
    for (std::string text : {"h,a,b\nr1,1,2\nr2,3,4", "h,a,b\nr1,1,2\nr2,3,4\n", "h,a,b\r\nr1,1,2\r\nr2,3,4\r\n",
                             "h,a,b\rr1,1,2\rr2,3,4\r"})
        EXPECT_EQ(Rows(Load(text)), expected) << text;
    // A blank line inside is a row of one empty field; a trailing comma is a trailing empty field.
    EXPECT_EQ(Rows(Load("h,a\n\nr,1,\n")), (std::vector<std::string>{"h|a", "", "r|1|"}));
    // CR and LF together are one line end. If they counted as two, the blank line here would give
    // more than one empty row.
    EXPECT_EQ(Rows(Load("h,a\r\n\r\nr,1")), (std::vector<std::string>{"h|a", "", "r|1"}));
}

TEST_F(CsvTest, AUtf8ByteOrderMarkStaysInTheRowLabel) {
    CSV csv = Load("\xEF\xBB\xBFid,type\n1,3\n");
    // The mark becomes part of the first header cell. This does not disturb lookups by name, since
    // those start at column 1.
    EXPECT_EQ(csv.getString(0, 0), "\xEF\xBB\xBFid");
    EXPECT_EQ(csv.getInt(1, "type"), 3);
}

TEST_F(CsvTest, Utf16TextIsReadInBothByteOrders) {
    // Writes the byte order mark and then each 16-bit unit as two bytes in the chosen order. The
    // zero bytes this gives for plain letters are appended as strings of known length, so they do
    // not cut the text short.
    auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            char hi = char(u >> 8), lo = char(u & 0xFF);
            bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return bytes;
    };
    for (bool bigEndian : {true, false}) {
        CSV csv = Load(utf16(u"id,name,n\r\n1,\u00E9t\u00E9 \U0001F383,12\r\n", bigEndian));
        // The last character lies beyond 16 bits and arrives as the pair D83C DF83. The reader
        // must join the two into one character of four UTF-8 bytes instead of converting each
        // alone.
        EXPECT_EQ(csv.getString(1, "name"), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\x83");
        EXPECT_EQ(csv.getInt(1, "n"), 12);
    }
}

TEST_F(CsvTest, NumberCells) {
    struct IntCase {
        const char* cell;
        CSV::Cell result;
        int32_t value;
    };
    // Blanks and tabs around a number are accepted, as is one leading sign. Both ends of the
    // 32-bit range still fit, and one past the upper end is out of range, not wrapped round. A
    // cell of blanks only is not a number, while an empty one is missing.
    const IntCase ints[] = {
        {"12", CSV::Cell::Ok, 12},           {" 12 ", CSV::Cell::Ok, 12},
        {"\t-7\t", CSV::Cell::Ok, -7},       {"+7", CSV::Cell::Ok, 7},
        {"007", CSV::Cell::Ok, 7},           {"2147483647", CSV::Cell::Ok, INT32_MAX},
        {"-2147483648", CSV::Cell::Ok, INT32_MIN},
        {"2147483648", CSV::Cell::OutOfRange, 0}, {"99999999999999999999", CSV::Cell::OutOfRange, 0},
        {"", CSV::Cell::Missing, 0},         {"  ", CSV::Cell::NotANumber, 0},
        {"1.5", CSV::Cell::NotANumber, 0},   {"abc", CSV::Cell::NotANumber, 0},
        {"1 2", CSV::Cell::NotANumber, 0},   {"-", CSV::Cell::NotANumber, 0},
        {"+-1", CSV::Cell::NotANumber, 0},   {"12-", CSV::Cell::NotANumber, 0},
        {"0x10", CSV::Cell::NotANumber, 0},
    };
    struct FloatCase {
        const char* cell;
        CSV::Cell result;
        float value;
    };
    // Decimals may lack digits on one side of the point, and a minus may also stand at the end,
    // which whole numbers do not allow. Exponents are refused, so very large and very small values
    // are written out in full.
    const FloatCase floats[] = {
        {"4.99", CSV::Cell::Ok, 4.99f},    {"6", CSV::Cell::Ok, 6.0f},
        {".5", CSV::Cell::Ok, 0.5f},       {"5.", CSV::Cell::Ok, 5.0f},
        {" -1.25 ", CSV::Cell::Ok, -1.25f}, {"1.25-", CSV::Cell::Ok, -1.25f},
        {"+3", CSV::Cell::Ok, 3.0f},       {"0.1", CSV::Cell::Ok, 0.1f},
        {"123456789012345678901234567890", CSV::Cell::Ok, 1.2345679e29f},
        {"0.000000000000000000000000000001", CSV::Cell::Ok, 1e-30f},
        {"10000000000000000000000000000000000000000", CSV::Cell::OutOfRange, 0},  // 1e40 is past the float range
        {"", CSV::Cell::Missing, 0},       {".", CSV::Cell::NotANumber, 0},
        {"1e5", CSV::Cell::NotANumber, 0}, {"-1.5-", CSV::Cell::NotANumber, 0},
        {"1.2.3", CSV::Cell::NotANumber, 0}, {"inf", CSV::Cell::NotANumber, 0},
        {"nan", CSV::Cell::NotANumber, 0}, {"0x10", CSV::Cell::NotANumber, 0},
        {"4,99", CSV::Cell::Ok, 4.0f},     // a comma can never be in a cell: it splits "4" from "99"
    };
    // Each case gets a row of its own in one table, whole numbers first and decimals after them.
    // The row counter below therefore runs on through both loops and must follow the order of the
    // lists.
    std::string text = "id,v\n";
    for (const IntCase& c : ints) text += std::string("i,") + c.cell + "\n";
    for (const FloatCase& c : floats) text += std::string("f,") + c.cell + "\n";
    CSV csv = Load(text);
    int row = 1;
    for (const IntCase& c : ints) {
        // Starts at a value that no failing case expects, which proves that a failed read sets the
        // result to 0 instead of leaving it alone.
        int32_t value = -1;
        EXPECT_EQ(csv.readInt(row, 1, value), c.result) << "[" << c.cell << "]";
        EXPECT_EQ(value, c.value) << "[" << c.cell << "]";
        EXPECT_EQ(csv.getInt(row, "v"), c.value) << "[" << c.cell << "]";
        ++row;
    }
    for (const FloatCase& c : floats) {
        float value = -1;
        EXPECT_EQ(csv.readFloat(row, 1, value), c.result) << "[" << c.cell << "]";
        EXPECT_FLOAT_EQ(value, c.value) << "[" << c.cell << "]";
        ++row;
    }
}

TEST_F(CsvTest, ABadNumberIsLoggedOncePerCellAndReadsAsZero) {
    CSV csv = Load("id,type,color\n1,two,3000000000\n", "GradeSet.csv");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(csv.getInt(1, "type"), 0);
    EXPECT_EQ(csv.getInt(1, "color"), 0);
    EXPECT_EQ(csv.getFloat(1, "type"), 0.0f);  // the same cell: already reported
    // Seven lookups, but only two bad cells, so two lines. Reading the same cell as a decimal does
    // not add a third.
    ASSERT_EQ(Debug::lines().size(), 2u);
    EXPECT_EQ(Debug::lines()[0],
              "[Error] [CSV] GradeSet.csv row 1, column 1 \"type\": \"two\" is not a 32-bit whole number; read as 0");
    EXPECT_TRUE(LogHas("column 2 \"color\": \"3000000000\" is out of range"));
}

// A renamed or misspelt column makes every lookup of it read 0 (no skin id, no skin ever granted):
// the table's maintainer hears of it once, by name.
TEST_F(CsvTest, AColumnTheHeaderLacksIsAnErrorNamingItOnce) {
    CSV csv = Load("id,skin,level\n1,3,4\n", "skin.csv");
    // Names must match in full: the header has "skin", which does not answer for "skinid".
    for (int i = 0; i < 3; ++i) EXPECT_EQ(csv.getInt(1, "skinid"), 0);
    EXPECT_EQ(csv.getString(1, "skinid"), "");
    EXPECT_EQ(csv.getInt(1, "level"), 4);
    // Three number lookups and one text lookup of the same absent column share a single line.
    ASSERT_EQ(Debug::lines().size(), 1u);
    EXPECT_EQ(Debug::lines()[0], "[Error] [CSV] skin.csv has no column \"skinid\"; every lookup of it reads 0 or \"\"");
    CSV missing;
    // Without a header no column can be present, yet this lookup adds nothing to the log: the
    // count stays at 1.
    EXPECT_EQ(missing.getInt(1, "skinid"), 0);
    EXPECT_EQ(Debug::lines().size(), 1u) << "a table that never loaded has said so already";
}

TEST_F(CsvTest, BinaryOrBrokenFilesFailAndKeepThePreviousRows) {
    // The texts with zero bytes are given with their length, because a zero would otherwise end
    // them early; the first is 5 + 2 + 3 = 10 bytes. In the second, C3 opens a two-byte character,
    // but 28 cannot continue it.
    const std::string bad[] = {
        std::string("id,a\n1,\0\x01\x02", 10),  // NUL bytes: not a text file
        "id,a\n1,\xC3\x28\n",                   // broken UTF-8 in the middle
        std::string("\xFE\xFF\x00", 3),           // UTF-16 with an odd byte count
        std::string("\xFF\xFE\x00\xD8\x41\x00", 6),  // an unpaired surrogate
    };
    for (const std::string& bytes : bad) {
        CSV csv = Load("id,a\n1,5\n");
        // Cleared after the good load so that the single line expected below can only come from
        // the failed one.
        Debug::Clear();
        EXPECT_FALSE(csv.loadDataPublic(bytes, "broken.csv")) << testing::PrintToString(bytes);
        EXPECT_EQ(csv.getInt(1, "a"), 5) << "the old rows must survive a failed load";
        ASSERT_EQ(Debug::lines().size(), 1u);
        // Searching backwards from position 0 can only match at the very start, so this checks how
        // the message begins.
        EXPECT_EQ(Debug::lines()[0].rfind("[Error] [TextLoader] load data error : ", 0), 0u) << Debug::lines()[0];
        EXPECT_TRUE(LogHas("broken.csv"));
    }
}

TEST_F(CsvTest, ACutShortFileKeepsWhatItHasAndSaysSo) {
    // Cut inside a two-byte character, and in the middle of the last row.
    CSV csv = Load("id,a,b,c\n1,4,5,6\n2,7,\xC3");
    EXPECT_EQ(csv.getInt(1, "c"), 6);
    EXPECT_EQ(csv.getInt(2, "a"), 7);
    // The half character is dropped but the comma before it counts, so row 2 has three cells, the
    // last of them empty, against four in the header.
    EXPECT_EQ(csv.getString(2, "b"), "");
    EXPECT_TRUE(LogHas("ends inside a UTF-8 character"));
    EXPECT_TRUE(LogHas("the file looks cut short"));
    EXPECT_TRUE(LogHas("1 row(s) have fewer cells than the 4 of the header (first: row 2 with 3)"));
}

TEST_F(CsvTest, QuotesAreWarnedAboutAndNotInterpreted) {
    CSV csv = Load("id,name,desc\n1,\"Hell, the first\",x\n");
    // The comma inside the quotes splits the cell all the same. The row gets four cells for three
    // columns, "desc" receives the second half of the name, and "x" lands in column 3, which has
    // no name.
    EXPECT_EQ(csv.getString(1, "name"), "\"Hell");
    EXPECT_EQ(csv.getString(1, "desc"), " the first\"");
    EXPECT_TRUE(LogHas("[Warning] [CSV] test.csv row 1 holds a double quote"));
    EXPECT_TRUE(LogHas("row(s) have more cells than the 3 of the header"));
}

TEST_F(CsvTest, RegularTablesLoadWithoutAWord) {
    Load("id,a,b\n1,2,3\n2,4,5\n");
    EXPECT_TRUE(Debug::lines().empty());
}

TEST_F(CsvTest, LookupsReturnViewsOfTheStoredText) {
    CSV csv = Load("id,name\n1,boost\n");
    std::string_view a = csv.getString(1, "name");
    std::string_view b = csv.getString(1, 1);
    EXPECT_EQ(a.data(), b.data());
    // The views point into the text the table itself holds, so they are valid only as long as that
    // text is. Code that needs a value for longer has to copy it.
    EXPECT_GE(a.data(), csv.data().data());
    EXPECT_LT(a.data(), csv.data().data() + csv.data().size());
}

TEST_F(CsvTest, ManyColumnsAllResolve) {
    std::string header = "id";
    std::string row = "1";
    for (int c = 1; c <= 200; ++c) {
        header += ",col" + std::to_string(c);
        // Each column holds three times its own index, so a lookup that lands one column off gives
        // a number that differs by 3.
        row += "," + std::to_string(c * 3);
    }
    CSV csv = Load(header + "\n" + row + "\n");
    for (int c = 1; c <= 200; ++c) {
        EXPECT_EQ(csv.getcol("col" + std::to_string(c)), c);
        EXPECT_EQ(csv.getInt(1, "col" + std::to_string(c)), c * 3);
    }
    // A name that merely begins like an existing one, here "col20", must not be found.
    EXPECT_EQ(csv.getcol("col201"), -1);
}

}  // namespace
