// What a reader would object to in the words on the screen, for the screenshot runs in every language:
// a text that does not fit its box even at its smallest size, words of one widget that run into each
// other, a localization key shown as it is, and English where the language in use has its own words.
#pragma once

#include <string>
#include <vector>

namespace bot {

// One line per fault among the texts shown now ("canvas/menu/startBTN/Text: ..."); empty when the
// screen reads well.
std::vector<std::string> CheckShownTexts();

}  // namespace bot
