// Fuzz target: the localization loader. The first byte picks the language, the rest is the table;
// loading and every kind of lookup must cope with whatever the table holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/game_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::Quiet();
    static const char* const kLanguages[] = {"en", "de", "it", "es", "pt", "ja", "zh", "fr", "ru"};
    static game::LanguageLocalizationManager* manager =
        engine::GameObject::Create("loc")->AddComponent<game::LanguageLocalizationManager>();
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::WriteData("Localization.csv", text);
    game::LanguageLocalizationManager::SetLanguageOverride(kLanguages[data[0] % std::size(kLanguages)]);
    manager->LoadLocalization();
    // The keys of the table's own first lines, and some that are surely absent.
    std::string_view rest = text;
    for (int i = 0; i < 8 && !rest.empty(); ++i) {
        size_t end = rest.find_first_of(",\n");
        std::string key(rest.substr(0, end));
        manager->GetString(key);
        manager->GetString(key, "12");
        manager->GetString(key, "XXX", "YYY");
        size_t next = rest.find('\n');
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    manager->GetString("");
    manager->GetString("LEVEL_N", "7");
    return 0;
}
