// One line of the quoted comma format of the localization table: a field may be wrapped in double
// quotes to hold commas, and a doubled quote inside stays doubled. The design tables use the plain
// format of CSV.h, where a comma always splits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Appends the fields of line to out as views into line. At each position the first of these gives
// one field, and one comma after it, if any, goes with it: an empty field when the next character
// is a comma, carriage return or line feed; a quoted field (a run of non-quote characters and
// doubled quotes between two quotes; its value is the text between the outer quotes); an unquoted
// field (the run up to the next comma, carriage return or line feed). So "a,b," gives two fields,
// "a,,b" three, and a quote that never closes is part of an unquoted field.
void SplitCsvLine(std::string_view line, std::vector<std::string_view>& out);

std::vector<std::string> SplitCsvLine(std::string_view line);

}  // namespace game
