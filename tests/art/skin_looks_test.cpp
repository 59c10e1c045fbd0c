// The skin looks against the shipped skin table: every skin the table lists has a look under its id
// and name, a picture, and a name that reads in every language; and no look is left without a skin.
#include "art/SkinLooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "art/IconArt.h"
#include "config/CSV.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/storage/resources.h"

using namespace game;

namespace {

// Key -> its texts, one per language, straight from the shipped localization table.
std::map<std::string, std::vector<std::string>> LocalizedTexts() {
    std::map<std::string, std::vector<std::string>> texts;
    std::ifstream in(std::string(RINGFALL_SOURCE_DATA) + "/Localization.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = LanguageLocalizationManager::SplitCsvLine(line);
        if (f.empty()) continue;
        texts[f[0]] = std::vector<std::string>(f.begin() + 1, f.end());
    }
    return texts;
}

TEST(SkinLooks, EveryShippedSkinHasItsLookPictureAndNameInEveryLanguage) {
    const std::string saved = engine::Resources::DataDir();
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    CSV table;
    ASSERT_TRUE(table.loadFileFromResources("skin.csv"));
    engine::Resources::SetDataDir(saved);
    const auto texts = LocalizedTexts();
    ASSERT_FALSE(texts.empty());

    std::set<int> listed;
    for (int row = 1; row <= table.length(); ++row) {
        const int skinid = table.getInt(row, "skinid");
        const std::string id(table.getString(row, 0));
        if (skinid < 0) continue;  // the "coming soon" cell
        SCOPED_TRACE(id);
        listed.insert(skinid);
        const SkinLook* look = SkinLookOf(skinid);
        ASSERT_NE(look, nullptr) << "skin " << skinid << " has no look";
        EXPECT_EQ(FindSkinLook(id), look) << "skin " << skinid << " is built from the look " << look->name;
        EXPECT_NE(FindIconArt(SkinPicture(skinid)), nullptr) << "no picture " << SkinPicture(skinid);

        const std::string key(table.getString(row, "name"));
        auto it = texts.find(key);
        ASSERT_NE(it, texts.end()) << "missing name key " << key;
        ASSERT_EQ(it->second.size(), size_t(kLanguageCount)) << key;
        for (int lang = 0; lang < kLanguageCount; ++lang)
            EXPECT_FALSE(it->second[size_t(lang)].empty()) << key << " in language " << lang;
    }
    for (int skinid = 0; skinid < kSkinLookCount; ++skinid)
        EXPECT_TRUE(listed.count(skinid)) << "the look " << SkinLookOf(skinid)->name << " belongs to no skin";
    EXPECT_EQ(SkinLookOf(kSkinLookCount), nullptr);
    EXPECT_EQ(SkinPicture(-1), "skin_locked");
}

}  // namespace
