// A text widget's words by localization key: each time its object is shown, the component puts the
// text of textID in the current language into the Text on the same object (with an optional "XXX"
// value, upper case, or a random colour from a gradient).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace game {

// Colour keys at positions 0..1, blended linearly between them.
struct ColorGradient {
    std::vector<std::pair<float, engine::Color>> keys;
    engine::Color Evaluate(float t) const;
};

class LocalizedText : public engine::Component {
    ENGINE_COMPONENT(LocalizedText)
    std::string textID;
    std::string XXX;  // replaces every "XXX" in the text; empty: no replacement
    bool capitalized = false;
    bool randomColor = false;
    ColorGradient colorRange;

    void OnEnable() override;
    void UpdateText();

    // Upper case for Latin, Greek and Cyrillic letters (other scripts have no case). Rich-text tags
    // are left as written, since the widget reads their names in lower case.
    static std::string ToUpper(const std::string& utf8);
};

// Adds a Text's LocalizedText with the key and fills the text at once (scene builders).
LocalizedText* Localize(engine::Component* text, const std::string& key, bool capitalized = false);

}  // namespace game
