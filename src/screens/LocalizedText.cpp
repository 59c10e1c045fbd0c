/*
 * Looks up a text by key, optionally colours and capitalizes it, and writes it into the Text on
 * the same object. UpdateText does the whole job and runs at each enable, so a change to the
 * fields shows only after it runs again. Capitalizing works on decoded code points, not bytes,
 * because many letters take several bytes in UTF-8.
 */
#include "screens/LocalizedText.h"

#include <algorithm>

#include "infra/LanguageLocalizationManager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"

namespace game {

// The keys must be in ascending order of position; a t outside them takes the colour of the
// nearest end.
engine::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return engine::Color(1.0f);
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        const auto& [t0, c0] = keys[i - 1];
        const auto& [t1, c1] = keys[i];
        // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25, a quarter of the way to c1.
        const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
        return c0 + (c1 - c0) * f;
    }
    return keys.back().second;
}

void LocalizedText::OnEnable() { UpdateText(); }

void LocalizedText::UpdateText() {
    auto* widget = GetComponent<engine::Text>();
    if (!widget) return;
    // With a count the text takes the plural form the count asks for.
    std::string text = XXX.empty() ? LanguageLocalizationManager::Text(textID)
                                   : LanguageLocalizationManager::WithColourTags(
                                         LanguageLocalizationManager::Text(textID, XXX));
    if (randomColor) widget->color = colorRange.Evaluate(engine::Random::Range(0.0f, 1.0f));
    // Done after XXX is filled in, so the inserted value is capitalized too.
    if (capitalized) text = ToUpper(text);
    widget->text = std::move(text);
}

namespace {

uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign, which sits among the letters but has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: pairs of upper and lower case; the lower one is odd in some runs, even in others.
    const bool oddLower = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // For example 0x101 becomes 0x100, and 0x13A becomes 0x139.
    if ((oddLower && (c & 1)) || (evenLower && !(c & 1))) return c - 1;
    // 0x3C2, the final sigma, stays as it is: 32 below it there is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

}  // namespace

std::string LocalizedText::ToUpper(const std::string& utf8) {
    const std::u32string chars = engine::DecodeUtf8(utf8);
    std::string out;
    out.reserve(utf8.size());
    bool inTag = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t c = chars[i];
        // A '<' opens a tag only if a '>' follows somewhere, so in "a < b" the b is still
        // capitalized.
        if (c == '<' && std::find(chars.begin() + long(i), chars.end(), U'>') != chars.end()) inTag = true;
        engine::AppendUtf8(out, inTag ? c : UpperOf(c));
        if (c == '>') inTag = false;
    }
    return out;
}

LocalizedText* Localize(engine::Component* text, const std::string& key, bool capitalized) {
    if (!text) return nullptr;
    auto* l = text->gameObject()->AddComponent<LocalizedText>();
    l->textID = key;
    l->capitalized = capitalized;
    // The key is set after the component is added, so the text is filled here and not left to
    // OnEnable.
    l->UpdateText();
    return l;
}

}  // namespace game
