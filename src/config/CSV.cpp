/*
 * Loads comma-separated tables and answers typed lookups by row and column. The load functions
 * pass raw bytes to the virtual loadData, where CSV first has TextLoader check and store them as
 * UTF-8, then splits that text into cell spans, indexes the header names and checks the row
 * widths. A lookup by name goes through the hash index to a column, then to a span, and for
 * numbers on to a parser. Spans are offsets into the stored text, so text, spans and index must be
 * replaced together; text that fails to decode leaves the former table whole.
 */
#include "config/CSV.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>

#include "infra/Debug.h"
#include "platform/storage/resources.h"

namespace game {

// ---- numbers ------------------------------------------------------------------------------------

namespace {

// The white space a number may carry around it: space and the controls tab to carriage return.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Narrows the view without copying. Text made only of white space comes back empty, which both
// parsers report as NotANumber.
std::string_view TrimNumberSpace(std::string_view s) {
    while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Writes out only when the result is Ok. White space is trimmed before the sign is taken off, so "
// -5 " reads as -5 while "- 5" is NotANumber, because the inner space is not a digit.
CSV::Cell ParseInt(std::string_view cellText, int32_t& out) {
    std::string_view s = TrimNumberSpace(cellText);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return CSV::Cell::NotANumber;
    int64_t value = 0;
    // Once the value is too large the loop stops adding but keeps checking characters, so
    // "99999999999" is OutOfRange while "99999999999x" is still NotANumber. Stopping there also
    // keeps the 64-bit value from overflowing on a very long cell.
    bool overflow = false;
    for (char c : s) {
        if (!IsDigit(c)) return CSV::Cell::NotANumber;
        if (!overflow) {
            value = value * 10 + (c - '0');
            // The limit is one above INT32_MAX because the sign is applied later: 2147483648 has
            // to survive here so that "-2147483648" can be read. Without a minus sign the same
            // digits are turned down by the range check after the loop.
            overflow = value > int64_t{INT32_MAX} + 1;
        }
    }
    if (negative) value = -value;
    if (overflow || value > INT32_MAX || value < INT32_MIN) return CSV::Cell::OutOfRange;
    out = static_cast<int32_t>(value);
    return CSV::Cell::Ok;
}

// Powers up to 1e22 are exact in a double, so the table adds no rounding error of its own. Larger
// ones go through std::pow, which may round and becomes infinity beyond the range of a double.
double PowerOfTen(int exponent) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent >= 0 && exponent <= 22) return kExact[exponent];
    return std::pow(10.0, exponent);
}

// By hand rather than with strtof: strtof follows the C locale's decimal point and accepts
// exponents, hex and "inf", none of which belong in a table cell.
CSV::Cell ParseFloat(std::string_view cellText, float& out) {
    std::string_view s = TrimNumberSpace(cellText);
    bool negative = false;
    bool signed_ = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        signed_ = true;
        s.remove_prefix(1);
    }
    // A sign may stand at the end instead, so "1.5-" reads as -1.5. Signs at both ends, as in
    // "+5-", are refused.
    if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
        if (signed_) return CSV::Cell::NotANumber;
        negative = s.back() == '-';
        s.remove_suffix(1);
    }
    // The digits are gathered as one whole number and the decimal point is kept as a power of ten:
    // "12.50" becomes mantissa 1250 with exponent -2, which gives 12.5. Nineteen digits always fit
    // in 64 unsigned bits.
    uint64_t mantissa = 0;
    int significant = 0;
    int exponent = 0;
    int digits = 0;
    bool point = false;
    for (char c : s) {
        if (c == '.') {
            if (point) return CSV::Cell::NotANumber;
            point = true;
            continue;
        }
        if (!IsDigit(c)) return CSV::Cell::NotANumber;
        ++digits;
        // Nineteen significant digits are more than a float can tell apart; later ones only move
        // the decimal exponent.
        if (significant < 19) {
            // Leading zeros do not use up the nineteen digits, but after the point they still
            // lower the exponent: "0.05" ends with mantissa 5 and exponent -2.
            if (mantissa != 0 || c != '0') {
                mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
                ++significant;
            }
            if (point) --exponent;
        } else if (!point) {
            ++exponent;
        }
    }
    // Refuses cells without a digit, such as "", "-" or ".", which pass the loop without an error.
    if (digits == 0) return CSV::Cell::NotANumber;
    double value = static_cast<double>(mantissa);
    // Negative exponents divide by a positive power rather than multiply by a fraction, since 0.01
    // has no exact double but 100 has. For "12.50" this is 1250 / 100, with a single rounding at
    // most.
    if (mantissa != 0) value = exponent < 0 ? value / PowerOfTen(-exponent) : value * PowerOfTen(exponent);
    // The test is turned round so that infinity, and NaN too, count as OutOfRange along with
    // finite values above FLT_MAX. A value too small for a float is not an error and becomes zero
    // or a denormal.
    if (!(value <= FLT_MAX)) return CSV::Cell::OutOfRange;
    out = static_cast<float>(negative ? -value : value);
    return CSV::Cell::Ok;
}

// Keeps what follows the last "/", so "tables/GradeSet.csv" gives "GradeSet.csv". A path without
// one is returned whole.
std::string ShortName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A static inside a function is built on first use, so the folder can be set or read during the
// start-up of other static objects. All loaders share this one string.
std::string& WritableDirStorage() {
    static std::string dir;
    return dir;
}

}  // namespace

// ---- BaseLoader ---------------------------------------------------------------------------------

BaseLoader::BaseLoader(std::string name) : _basename(std::move(name)) {}

void BaseLoader::SetWritableDir(std::string dir) { WritableDirStorage() = std::move(dir); }
const std::string& BaseLoader::WritableDir() { return WritableDirStorage(); }

// The store is asked with the name as given; the joined path in _filename serves only for messages
// and filename(). Both names are set before the load because the steps below use them in their log
// lines.
bool BaseLoader::loadFileFromResources(const std::string& filename) {
    // The resource store finds "GradeSet" as GradeSet.csv too, but a name with its extension is
    // asked for exactly as written.
    _label = ShortName(filename);
    _filename = engine::Resources::DataDir() + "/" + filename;
    return loadAssetImpl(engine::Resources::LoadText(filename));
}

// A missing asset leaves _filelength and any loaded data as they were. Otherwise the view passed
// to loadData is valid only during that call, so an override has to copy what it keeps.
bool BaseLoader::loadAssetImpl(const std::optional<std::string>& asset) {
    if (!asset) {
        Debug::LogWarning("[BaseLoader] load asset error: " + _filename);
        return false;
    }
    _filelength = static_cast<int64_t>(asset->size());
    return loadData(*asset);
}

// Builds folder/sub-folder/name, or folder/name when _basename is empty. An unset folder is
// logged, but a file that cannot be opened just returns false, so the caller has to check the
// result.
bool BaseLoader::loadFile(const std::string& filename) {
    const std::string& dir = WritableDir();
    if (dir.empty()) {
        Debug::LogWarning("[BaseLoader] no writable folder set, cannot read " + filename);
        return false;
    }
    _filename = _basename.empty() ? dir + "/" + filename : dir + "/" + _basename + "/" + filename;
    _label = ShortName(filename);
    return loadFileImpl(_filename);
}

bool BaseLoader::loadFileFromStreaming(const std::string& filename) {
    // A dot anywhere in the name, even in a folder part, stops the extension from being added:
    // "levels" becomes "levels.asset", while "levels.csv" stays as it is.
    std::string name = filename.find('.') == std::string::npos ? filename + ".asset" : filename;
    _filename = engine::Resources::DataDir() + "/" + name;
    _label = ShortName(name);
    return loadFileImpl(_filename);
}

bool BaseLoader::loadFileImpl(const std::string& path) {
    // Binary mode keeps line ends and UTF-16 bytes unchanged on every platform, so _filelength and
    // the byte positions in error messages match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    _filelength = static_cast<int64_t>(bytes.size());
    return loadData(bytes);
}

// The base version accepts any bytes and stores nothing; a derived loader overrides it to do the
// real work.
bool BaseLoader::loadData(std::string_view) { return true; }

// ---- TextLoader ---------------------------------------------------------------------------------

namespace {

// Writes one code point as one to four bytes, the high bits first: 0xE9 gives C3 A9. The caller
// must pass a valid code point, since neither surrogates nor values above 0x10FFFF are checked
// here.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 text after its two marker bytes; an error text when it cannot be decoded.
std::optional<std::string> DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& text) {
    if (bytes.size() % 2 != 0) return "UTF-16 text with an odd number of bytes (the file looks cut short)";
    text.reserve(bytes.size());
    auto unit = [&](size_t i) {
        auto b0 = static_cast<uint8_t>(bytes[i]);
        auto b1 = static_cast<uint8_t>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t u = unit(i);
        // The positions in these messages add 2 because the view starts after the marker bytes, so
        // they count from the start of the file.
        if (u == 0) return "NUL character at byte " + std::to_string(i + 2) + " (not a text file)";
        if (u >= 0xD800 && u <= 0xDBFF) {
            // When no whole unit follows, low becomes 0, which fails the range test below and is
            // reported as an unpaired surrogate instead of being read past the end.
            uint32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return "unpaired UTF-16 surrogate at byte " + std::to_string(i + 2);
            // Each half of the pair holds ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
            // = 0x1F600. The extra step of 2 below skips the second half, which would otherwise be
            // refused as unpaired.
            AppendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return "unpaired UTF-16 surrogate at byte " + std::to_string(i + 2);
        } else {
            AppendUtf8(text, u);
        }
    }
    return std::nullopt;
}

// Length of the valid UTF-8 sequence at bytes[i], 0 when it is invalid, or -1 when the bytes end
// inside an otherwise valid sequence.
int Utf8SequenceLength(std::string_view bytes, size_t i) {
    auto b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80) return 1;
    int length;
    uint32_t cp;
    if ((b & 0xE0) == 0xC0) {
        length = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return -1;
        auto c = static_cast<uint8_t>(bytes[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. It refuses overlong
    // forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach. Surrogates and values
    // above 0x10FFFF are refused as well.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

// Unlike TextLoader::loadData, this makes no exception for a sequence cut off at the end, and it
// lets NUL through as a normal one-byte character.
size_t FirstInvalidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        int length = Utf8SequenceLength(text, i);
        if (length <= 0) return i;
        i += static_cast<size_t>(length);
    }
    return std::string_view::npos;
}

// The empty base name makes loadFile look directly in the writable folder, without a sub-folder.
TextLoader::TextLoader() : BaseLoader("") {}

bool TextLoader::loadData(std::string_view bytes) {
    // The text is built in a local string and moved into _data only at the end, so any error
    // return leaves the old text untouched.
    std::string text;
    std::optional<std::string> error;
    // With fewer than two bytes both values stay 0, which matches neither marker, so short or
    // empty input is handled as UTF-8. Empty input succeeds with empty text.
    auto b0 = bytes.size() >= 2 ? static_cast<uint8_t>(bytes[0]) : 0;
    auto b1 = bytes.size() >= 2 ? static_cast<uint8_t>(bytes[1]) : 0;
    if (b0 == 0xFE && b1 == 0xFF) {
        error = DecodeUtf16(bytes.substr(2), true, text);
    } else if (b0 == 0xFF && b1 == 0xFE) {
        // Spreadsheets save "Unicode text" little-endian; read it rather than reject it.
        error = DecodeUtf16(bytes.substr(2), false, text);
    } else {
        size_t end = bytes.size();
        for (size_t i = 0; i < bytes.size() && !error;) {
            // NUL needs its own test because Utf8SequenceLength counts it as a valid single byte.
            if (bytes[i] == '\0') {
                error = "NUL byte at byte " + std::to_string(i) + " (not a text file)";
                break;
            }
            int length = Utf8SequenceLength(bytes, i);
            if (length == 0) {
                error = "invalid UTF-8 at byte " + std::to_string(i) + " (not a text file)";
            } else if (length < 0) {
                // A file cut in the middle of a character: keep everything before it.
                Debug::LogWarning("[TextLoader] " + _label + " ends inside a UTF-8 character; the file looks cut short");
                end = i;
                break;
            } else {
                i += static_cast<size_t>(length);
            }
        }
        if (!error) text.assign(bytes.substr(0, end));
    }
    if (error) {
        Debug::LogError("[TextLoader] load data error : " + *error + (_filename.empty() ? "" : " in " + _filename));
        return false;
    }
    _data = std::move(text);
    return true;
}

// ---- CSV ----------------------------------------------------------------------------------------

namespace {

// FNV-1a over the bytes of the name, with unsigned wrap-around. buildColumnIndex and getcol must
// use the same hash, or stored names would no longer be found.
uint32_t HashName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

CSV::CSV() = default;

bool CSV::loadDataPublic(std::string_view bytes, std::string_view label) {
    // An empty label keeps the names from the previous load, so a component can reload its bytes
    // without naming the table again.
    if (!label.empty()) {
        _label = std::string(label);
        _filename = _label;
    }
    _filelength = static_cast<int64_t>(bytes.size());
    return loadData(bytes);
}

bool CSV::loadDataByte(std::string_view bytes, std::string_view label) { return loadDataPublic(bytes, label); }

bool CSV::loadData(std::string_view bytes) {
    // This comes before any clearing: when the text is refused, the old rows still match the old
    // _data. After it succeeds the old spans are meaningless, and string views handed out earlier
    // must no longer be used.
    if (!TextLoader::loadData(bytes)) return false;
    m_ArrayData.clear();
    _cells.clear();
    _reported.clear();
    _missingColumns.clear();
    size_t p = 0;
    size_t n = _data.size();
    bool terminated = true;
    // Each pass reads one line. For "id,a\n1,2" row 0 gets the spans (0,2) and (3,1), row 1 gets
    // (5,1) and (7,1), and _length becomes 1. A line end at the very end adds no further row, but
    // a blank line elsewhere becomes a row with one empty cell.
    while (p < n) {
        Row row;
        row.firstCell = static_cast<uint32_t>(_cells.size());
        size_t cellStart = p;
        while (p < n && _data[p] != '\n' && _data[p] != '\r') {
            if (_data[p] == ',') {
                _cells.push_back({static_cast<uint32_t>(cellStart), static_cast<uint32_t>(p - cellStart)});
                cellStart = p + 1;
            }
            ++p;
        }
        // The last cell has no comma after it and is added here, so "a,b," yields three cells, the
        // third empty.
        _cells.push_back({static_cast<uint32_t>(cellStart), static_cast<uint32_t>(p - cellStart)});
        row.cellCount = static_cast<uint32_t>(_cells.size()) - row.firstCell;
        m_ArrayData.push_back(row);
        // After the loop this tells whether the last line had a line end, which checkShape uses to
        // recognise a file cut short.
        terminated = p < n;
        // A line ends at a line feed, a carriage return, or a carriage return and a line feed.
        if (p < n && _data[p++] == '\r' && p < n && _data[p] == '\n') ++p;
    }
    _length = static_cast<int>(m_ArrayData.size()) - 1;
    buildColumnIndex();
    checkShape(terminated);
    return true;
}

void CSV::buildColumnIndex() {
    _columnIndex.clear();
    if (m_ArrayData.empty()) return;
    const Row& header = m_ArrayData[0];
    // The size is a power of two, so a mask can stand in for a modulo, and at least twice the cell
    // count: 5 header cells give 16 slots. At least half the slots therefore stay -1, which is
    // what ends the probing loops here and in getcol.
    size_t slots = 8;
    while (slots < header.cellCount * 2u) slots *= 2;
    _columnIndex.assign(slots, -1);
    uint32_t mask = static_cast<uint32_t>(slots - 1);
    for (uint32_t col = 1; col < header.cellCount; ++col) {
        std::string_view name = text(_cells[header.firstCell + col]);
        uint32_t slot = HashName(name) & mask;
        bool seen = false;
        while (_columnIndex[slot] >= 0) {
            // A taken slot may belong to another name with the same hash position, so the text
            // itself is compared before the name counts as repeated.
            if (text(_cells[header.firstCell + _columnIndex[slot]]) == name) {
                seen = true;  // a repeated name keeps its first column
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (!seen) _columnIndex[slot] = static_cast<int32_t>(col);
    }
}

// Only logs; the table stays usable as loaded. Each kind of problem gives one warning with its
// first row, so a table with many uneven rows does not fill the log.
void CSV::checkShape(bool lastLineTerminated) {
    if (m_ArrayData.empty()) return;
    uint32_t width = m_ArrayData[0].cellCount;
    int shortRows = 0, longRows = 0, firstShort = 0, firstLong = 0, quoteRow = -1;
    for (size_t r = 0; r < m_ArrayData.size(); ++r) {
        const Row& row = m_ArrayData[r];
        // The counter goes up only when the width test holds, so the row number is stored just for
        // the first match.
        if (row.cellCount < width && shortRows++ == 0) firstShort = static_cast<int>(r);
        if (row.cellCount > width && longRows++ == 0) firstLong = static_cast<int>(r);
        if (quoteRow < 0) {
            for (uint32_t c = 0; c < row.cellCount && quoteRow < 0; ++c)
                if (text(_cells[row.firstCell + c]).find('"') != std::string_view::npos) quoteRow = static_cast<int>(r);
        }
    }
    const std::string& name = _label.empty() ? _filename : _label;
    if (quoteRow >= 0) {
        Debug::LogWarning("[CSV] " + name + " row " + std::to_string(quoteRow) +
                          " holds a double quote: table cells are never quoted, so a comma inside quotes still "
                          "splits the cell and the quotes stay part of the text");
    }
    if (shortRows > 0) {
        const Row& row = m_ArrayData[firstShort];
        // A cut file is suspected only when the one short row is also the last and has no line
        // end, for example 3 cells under a header of 5. Short rows elsewhere point to the table's
        // contents instead.
        bool cutShort = !lastLineTerminated && firstShort + 1 == static_cast<int>(m_ArrayData.size()) && shortRows == 1;
        Debug::LogWarning("[CSV] " + name + ": " + std::to_string(shortRows) + " row(s) have fewer cells than the " +
                          std::to_string(width) + " of the header (first: row " + std::to_string(firstShort) +
                          " with " + std::to_string(row.cellCount) + "); missing cells read as 0 or \"\"" +
                          (cutShort ? "; the last line has no line end, the file looks cut short" : ""));
    }
    if (longRows > 0) {
        Debug::LogWarning("[CSV] " + name + ": " + std::to_string(longRows) + " row(s) have more cells than the " +
                          std::to_string(width) + " of the header (first: row " + std::to_string(firstLong) +
                          "); the extra cells have no column name");
    }
}

int CSV::getRowSize(int row) const {
    if (row < 0 || row >= getCount()) return 0;
    return static_cast<int>(m_ArrayData[row].cellCount);
}

// Starts at the hashed slot and walks on until the name matches or a slot holds -1. The index is
// empty before a load and for an empty file, and the early return keeps the header row from being
// touched then.
int CSV::getcol(std::string_view name) const {
    if (_columnIndex.empty()) return -1;
    const Row& header = m_ArrayData[0];
    uint32_t mask = static_cast<uint32_t>(_columnIndex.size() - 1);
    for (uint32_t slot = HashName(name) & mask; _columnIndex[slot] >= 0; slot = (slot + 1) & mask) {
        int32_t col = _columnIndex[slot];
        if (text(_cells[header.firstCell + col]) == name) return col;
    }
    return -1;
}

// The single bounds check behind the cell reads. A column of -1 from a failed name lookup gives
// null here, which is how an unknown column ends up reading as 0 or "". The pointer is good until
// the next load.
const CSV::Span* CSV::cell(int row, int col) const {
    if (row < 0 || row >= getCount() || col < 0) return nullptr;
    const Row& r = m_ArrayData[row];
    if (static_cast<uint32_t>(col) >= r.cellCount) return nullptr;
    return &_cells[r.firstCell + col];
}

std::string_view CSV::getString(int row, int col) const {
    const Span* span = cell(row, col);
    return span ? text(*span) : std::string_view();
}

CSV::Cell CSV::readInt(int row, int col, int32_t& out) const {
    out = 0;
    const Span* span = cell(row, col);
    // An empty cell counts as Missing, just like one that does not exist, so getInt reads it as 0
    // without logging. A cell holding only spaces is not empty and comes back as NotANumber.
    if (!span || span->size == 0) return Cell::Missing;
    int32_t value = 0;
    Cell result = ParseInt(text(*span), value);
    if (result == Cell::Ok) out = value;
    return result;
}

CSV::Cell CSV::readFloat(int row, int col, float& out) const {
    out = 0;
    const Span* span = cell(row, col);
    if (!span || span->size == 0) return Cell::Missing;
    float value = 0;
    Cell result = ParseFloat(text(*span), value);
    if (result == Cell::Ok) out = value;
    return result;
}

// Finds the column and logs an unknown name the first time it is asked for. The list of names
// already logged is cleared by the next successful load, so a reloaded table reports again.
int CSV::column(std::string_view name) const {
    int col = getcol(name);
    if (col >= 0 || getCount() == 0) return col;
    for (const std::string& seen : _missingColumns)
        if (seen == name) return col;
    _missingColumns.emplace_back(name);
    Debug::LogError("[CSV] " + (_label.empty() ? _filename : _label) + " has no column \"" + std::string(name) +
                    "\"; every lookup of it reads 0 or \"\"");
    return col;
}

// "GradeSet.csv row 12, column 5 "degree3"", for log lines.
std::string CSV::where(int row, int col) const {
    // The name comes from the header row and is left out when that cell is empty or absent, as
    // with column -1.
    std::string name = std::string(getString(0, col));
    return (_label.empty() ? _filename : _label) + " row " + std::to_string(row) + ", column " + std::to_string(col) +
           (name.empty() ? "" : " \"" + name + "\"");
}

int32_t CSV::getInt(int row, std::string_view name) const { return getInt(row, name == "NULL" ? 1 : column(name)); }

// The bounds apply to the value after fallback: with lo = 1, an empty or unreadable cell first
// reads as 0 and then becomes 1, with a warning.
int32_t CSV::getIntIn(int row, std::string_view name, int32_t lo, int32_t hi) const {
    return Bounded(row, name, getInt(row, name), lo, hi);
}

// Takes 64 bits so that a number too big for int32_t is compared before it is narrowed: 3000000000
// with bounds 0 to 100 gives 100. The caller must pass lo no greater than hi. The warning is
// logged on each call, not once per cell.
int32_t CSV::Bounded(int row, std::string_view name, int64_t value, int32_t lo, int32_t hi, std::string_view what) const {
    if (value >= lo && value <= hi) return static_cast<int32_t>(value);
    const int32_t bound = value < lo ? lo : hi;
    // Uses getcol rather than column, so building the message does not log an unknown name as a
    // second error.
    Debug::LogWarning("[CSV] " + where(row, name == "NULL" ? 1 : getcol(name)) + ": " +
                      (what.empty() ? std::string() : std::string(what) + " ") + std::to_string(value) +
                      " is outside " + std::to_string(lo) + " to " + std::to_string(hi) + "; read as " +
                      std::to_string(bound));
    return bound;
}

int32_t CSV::getInt(int row, int col) const {
    int32_t value = 0;
    Cell result = readInt(row, col, value);
    if (result == Cell::NotANumber || result == Cell::OutOfRange) reportBadNumber(row, col, result, "32-bit whole number");
    return value;
}

float CSV::getFloat(int row, int col) const {
    float value = 0;
    Cell result = readFloat(row, col, value);
    if (result == Cell::NotANumber || result == Cell::OutOfRange) reportBadNumber(row, col, result, "decimal number");
    return value;
}

void CSV::reportBadNumber(int row, int col, Cell result, const char* kind) const {
    // The cell must exist, as it does for NotANumber and OutOfRange, which come only from parsing
    // a real cell. Its position in _cells serves as its identity, shared by whole and decimal
    // reads, so a cell read both ways is logged once.
    auto index = static_cast<uint32_t>(cell(row, col) - _cells.data());
    for (uint32_t seen : _reported)
        if (seen == index) return;
    _reported.push_back(index);
    std::string message = "[CSV] " + where(row, col) + ": \"" + std::string(getString(row, col)) + "\" " +
                          (result == Cell::OutOfRange ? std::string("is out of range for a ") + kind : std::string("is not a ") + kind) +
                          "; read as 0";
    Debug::LogError(message);
}

}  // namespace game
