// Fuzz target: the game's configuration tables. The first byte picks the table, the rest is its
// file; the game's own readers of that table then run on it: the constants, level totals and
// failure relief, the skin checks, the pumpkin prize draw and the gift rows.
#include <array>
#include <cstdint>
#include <string_view>

#include "config/Config.h"
#include "fuzz_common.h"
#include "run/mc.h"
#include "shop/GiftShopConfig.h"
#include "tower/Base.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::Quiet();
    static const char* const kTables[] = {"variable.csv", "GradeSet.csv", "GradeSetHell.csv", "skin.csv",
                                          "pumpin.csv",   "login_rewards.csv", "gift.csv"};
    const char* table = kTables[data[0] % std::size(kTables)];
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const bool emptied = [] {
        for (const char* name : kTables) fuzz::WriteData(name, "");
        return true;
    }();
    (void)emptied;
    game::Config::Reset();
    fuzz::WriteData(table, text);
    struct Restore {
        const char* name;
        ~Restore() { fuzz::WriteData(name, ""); }
    } restore{table};

    game::Config& config = game::Config::Instance();
    for (int row = 0; row <= game::Config::kConstantCount + 1; ++row) config.value(row);
    for (int level : {0, 1, 49, 50, 299, 300, 301, 800, 100000}) {
        game::Base::PlatformTotal(level, config.basedata());
        game::Base::PlatformTotal(level, config.helldata());
        std::array<int, 15> grades{};
        for (int k = 1; k <= 10; ++k) grades[size_t(k)] = game::Base::GradeCell(config.basedata(), level % 300 + 1, k);
        game::Base::ApplyFailureRelief(grades, level % 50, INT32_MAX, config.value(game::Config::FailBlessCount));
    }
    config.skindata();
    config.loginrewardsdata();
    for (int r : {0, 1, 7, 1000000}) game::mc::PumpkinRowFor(r);
    game::GiftShopConfig::ParseRows(text);
    return 0;
}
