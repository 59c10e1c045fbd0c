// Fuzz target: the decoders of the stored profile. The input is split at NUL bytes into the stored
// texts a player's file could hold (the three comma lists, the skin string, the time stamps); the
// profile loads from them. A list the decoder accepts must be exactly the text the game writes back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "platform/storage/settings.h"
#include "profile/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    namespace Settings = engine::Settings;
    static const char* const kKeys[] = {"strShopData", "strHellData", "strMaterial", "strSkin", "lastTime", "firstTime"};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Settings::SetBackend(Settings::MakeMemoryBackend());
    std::string_view rest = input;
    for (const char* key : kKeys) {
        size_t nul = rest.find('\0');
        Settings::SetString(key, std::string(rest.substr(0, nul)));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    game::ProfileList list;
    if (game::ProfileText::ParseList(std::string(input), list) && game::ProfileText::JoinList(list) != input) abort();
    game::BaseProfile::ResetFields();
    game::BaseProfile::LoadStoredFields();
    game::BaseProfile::LoadSkinFields();
    game::BaseProfile::LoadTrialFields();
    return 0;
}
