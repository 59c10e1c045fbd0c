// Fuzz target: the design-table reader. Any bytes load or fail cleanly, and every lookup a table
// offers answers within the table (by row, by column number and by every header name).
#include <cstdint>
#include <string>
#include <string_view>

#include "config/CSV.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    game::CSV csv;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!csv.loadDataByte(bytes, "fuzz.csv")) return 0;
    const int rows = csv.getCount();
    const int cols = rows > 0 ? csv.getRowSize(0) : 0;
    for (int r = -1; r <= rows && r < 16; ++r) {
        for (int c = -1; c <= cols + 1 && c < 16; ++c) {
            csv.getString(r, c);
            csv.getInt(r, c);
            csv.getFloat(r, c);
        }
        for (int c = 0; c < cols && c < 16; ++c) {
            std::string name(csv.getString(0, c));
            csv.getInt(r, name);
            csv.getIntIn(r, name, 0, 100);
        }
        csv.getInt(r, "NULL");
        csv.getString(r, "no such column");
    }
    return 0;
}
