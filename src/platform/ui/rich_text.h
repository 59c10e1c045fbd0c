// The rich-text markup of the UI texts: <color=#rrggbb> and <color=#rrggbbaa> (or a colour name),
// <b>, <i> and <size=N>, each closed by its </...> tag and nested freely. The localization table
// writes white text as <color=#ffffffff>...</color>. Markup that is malformed, never closed or closed
// out of order is shown as it is written, so a stray "<" in a translation stays visible.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/ui_types.h"

namespace engine {

struct StyledChar {
    uint32_t codepoint = 0;
    bool hasColor = false;  // a <color> tag replaces the text's colour (its alpha still multiplies)
    Color color{1.0f};
    bool bold = false;
    bool italic = false;
    float size = 0.0f;  // from <size=N>; 0 keeps the text's own size
};

// The characters of text with their styles; without richText every character is plain.
std::vector<StyledChar> ParseRichText(std::u32string_view text, bool richText = true);
// "#rrggbb", "#rrggbbaa" or one of the usual colour names ("red", "white", ...).
bool ParseColor(std::string_view value, Color& out);

}  // namespace engine
