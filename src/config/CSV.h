// The reader for the game's design tables: comma-separated text, a header row of column names, one
// record per line, no quoting. BaseLoader finds and reads the bytes, TextLoader turns them into
// text, CSV splits the text and answers lookups by row number and column name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Reads the bytes of a table from the data folder, the writable folder or a file path, and hands
// them to loadData.
class BaseLoader {
public:
    explicit BaseLoader(std::string name);
    virtual ~BaseLoader() = default;

    // A design table from the data folder ("GradeSet.csv"; a name without "." is looked up as given
    // and then with ".csv" or ".txt"). A missing resource logs a warning and returns false.
    bool loadFileFromResources(const std::string& filename);
    // A file in the writable folder, under the sub-folder given at construction when there is one.
    bool loadFile(const std::string& filename);
    // A file shipped with the game, read straight from the data folder rather than through the
    // resource store (".asset" is appended to a name without ".").
    bool loadFileFromStreaming(const std::string& filename);

    // Where the last load looked, and how many bytes it read.
    const std::string& filename() const { return _filename; }
    int64_t filelength() const { return _filelength; }

    // The player's writable folder that loadFile reads from; empty until the app sets it.
    static void SetWritableDir(std::string dir);
    static const std::string& WritableDir();

protected:
    virtual bool loadFileImpl(const std::string& path);
    virtual bool loadAssetImpl(const std::optional<std::string>& asset);
    virtual bool loadData(std::string_view bytes);

    std::string _basename;
    int64_t _filelength = 0;
    std::string _filename;
    // The table's short name for log lines ("GradeSet.csv").
    std::string _label;
};

// Where the first byte of text that is not well-formed UTF-8 is (a sequence cut short by the end
// counts too); npos when all of it is.
size_t FirstInvalidUtf8(std::string_view text);

// Turns bytes into UTF-8 text. Bytes that start with FE FF (or FF FE) are UTF-16 big-endian (or
// little-endian) after those two; anything else must be UTF-8 already. A file with NUL bytes or
// broken UTF-8 is not a table and fails to load with an error, keeping the previous text.
class TextLoader : public BaseLoader {
public:
    TextLoader();
    const std::string& data() const { return _data; }

protected:
    bool loadData(std::string_view bytes) override;
    std::string _data;
};

// A loaded table. Row 0 is the header, records are rows 1 to length(). Lookups never fail: a
// missing row, column or cell reads as 0 or "". A cell that is not a number reads as 0 in a
// numeric lookup and logs an error once per cell. Lookups allocate nothing: cells are views into
// the stored text and column names are found through a small hash index.
class CSV : public TextLoader {
public:
    CSV();

    // Loads a table from bytes a component holds itself (the gift table, the seven-day table);
    // label names it in log lines. The two are the same.
    bool loadDataPublic(std::string_view bytes, std::string_view label = {});
    bool loadDataByte(std::string_view bytes, std::string_view label = {});

    // Rows including the header; records (rows - 1 after a load, so -1 for an empty file, 0 before
    // any load).
    int getCount() const { return static_cast<int>(m_ArrayData.size()); }
    int length() const { return _length; }
    // Cells in a row (0 for a row that does not exist).
    int getRowSize(int row) const;

    // The column whose header cell equals name exactly, searched from column 1 (column 0 holds the
    // row label and is never found by name); the first match wins; -1 when none.
    int getcol(std::string_view name) const;

    // Lookups by name: a name the header lacks is a fault of the table, logged as an error once per
    // name (a table that failed to load has already said so and stays quiet).
    std::string_view getString(int row, std::string_view name) const { return getString(row, column(name)); }
    std::string_view getString(int row, int col) const;
    // An integer cell: optional sign, digits, white space around. The name "NULL" means column 1,
    // which is how the one-value-per-row constants table is read.
    int32_t getInt(int row, std::string_view name) const;
    int32_t getInt(int row, int col) const;
    // A decimal cell: optional sign before or after, digits with an optional "." point, white space
    // around, no exponent. The point is always ".", whatever the device's language.
    float getFloat(int row, std::string_view name) const { return getFloat(row, column(name)); }
    float getFloat(int row, int col) const;

    // A count or other number the game does arithmetic with: a cell outside [lo, hi] reads as the
    // nearer bound, with a warning naming the table, row and column. Bounded does the same for a
    // number taken out of a cell's text (a layout field); what names it in the warning.
    int32_t getIntIn(int row, std::string_view name, int32_t lo, int32_t hi) const;
    int32_t Bounded(int row, std::string_view name, int64_t value, int32_t lo, int32_t hi,
                    std::string_view what = {}) const;

    // The same reads without the log line, for callers that want to know what went wrong.
    enum class Cell { Ok, Missing, NotANumber, OutOfRange };
    Cell readInt(int row, int col, int32_t& out) const;
    Cell readFloat(int row, int col, float& out) const;

    const std::string& label() const { return _label; }

protected:
    bool loadData(std::string_view bytes) override;

private:
    struct Span {
        uint32_t begin = 0;
        uint32_t size = 0;
    };
    struct Row {
        uint32_t firstCell = 0;
        uint32_t cellCount = 0;
    };

    const Span* cell(int row, int col) const;
    int column(std::string_view name) const;
    std::string where(int row, int col) const;
    std::string_view text(const Span& span) const { return std::string_view(_data).substr(span.begin, span.size); }
    void buildColumnIndex();
    void checkShape(bool lastLineTerminated);
    void reportBadNumber(int row, int col, Cell result, const char* kind) const;

    std::vector<Row> m_ArrayData;
    std::vector<Span> _cells;
    // Open addressing: a slot holds a column number or -1; the mask is size - 1.
    std::vector<int32_t> _columnIndex;
    int _length = 0;
    // Cells whose bad number was already logged, so a lookup in a loop does not flood the log.
    mutable std::vector<uint32_t> _reported;
    mutable std::vector<std::string> _missingColumns;
};

}  // namespace game
