// The localization table: line splitting, language columns, placeholders and colour markup, bad
// lines, and the shipped table itself.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "config/CSV.h"
#include "infra/LanguageLocalizationManager.h"
#include "infra_fixture.h"

using namespace game;
using infra_test::InfraTest;
using Fields = std::vector<std::string>;

namespace {

// Gives each test a data directory of its own and an environment without the three locale
// variables, so the language and the table come from what the test itself sets. The data
// directory, the override and the environment belong to the whole process, which is why TearDown
// has to put them back for the tests that follow.
class Localization : public InfraTest {
protected:
    void SetUp() override {
        InfraTest::SetUp();
        // The running test's name is part of the path, so two tests of this fixture do not read
        // each other's Localization.csv.
        dir_ =
            std::filesystem::path(::testing::TempDir()) /
            ("ringfall_loc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        savedDataDir_ = engine::Resources::DataDir();
        engine::Resources::SetDataDir(dir_.string());
        LanguageLocalizationManager::SetLanguageOverride("");
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // may not outlive a change to the environment. A variable that was not set is kept as
            // nullopt, which differs from one set to an empty text.
            const char* v = std::getenv(name);
            savedEnv_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        // A variable that was absent at the start is removed again, so a LANG or LC_ALL set inside
        // a test does not leak into the next one.
        for (auto& [name, value] : savedEnv_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        LanguageLocalizationManager::SetLanguageOverride("");
        engine::Resources::SetDataDir(savedDataDir_);
        std::filesystem::remove_all(dir_);
        InfraTest::TearDown();
    }
    void WriteTable(const std::string& text) {
        // Binary mode keeps the line ends and the byte-order mark exactly as the test spells them.
        // The stream is a temporary, so the file is closed when the statement ends and a load
        // right after it sees the whole text; a second call replaces the table.
        std::ofstream(dir_ / "Localization.csv", std::ios::binary) << text;
    }
    // A manager on a scene object, loaded for the given language.
    LanguageLocalizationManager& Manager(const std::string& lang = "en") {
        // The override has to be in place before LoadLocalization, which picks the language
        // column; it stays set after the return, until the next call or TearDown.
        LanguageLocalizationManager::SetLanguageOverride(lang);
        // Each call makes a new object and leaves the earlier ones in the world, so a test can
        // hold managers of two languages; the world reset in InfraTest::TearDown clears them.
        auto* m = engine::GameObject::Create("loc")->AddComponent<LanguageLocalizationManager>();
        m->LoadLocalization();
        return *m;
    }

    std::filesystem::path dir_;
    std::string savedDataDir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
};

}  // namespace

// A quoted field needs at least one character between its quotes, so "" alone stays as two plain
// characters. Text after a closing quote starts a new field even without a comma: "ab"cd gives ab
// and cd, which makes four fields of that line.
TEST(LocalizationSplit, FieldsFollowTheTablesQuotingRules) {
    struct Case {
        const char* line;
        Fields fields;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"a,b,", {"a", "b"}},  // a trailing comma adds no field
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"KEY,\"one, two\",x", {"KEY", "one, two", "x"}},
        {"KEY,\"say \"\"hi\"\"\",x", {"KEY", "say \"\"hi\"\"", "x"}},  // doubled quotes stay doubled
        {"KEY,\"open,x", {"KEY", "\"open", "x"}},                      // an unmatched quote is plain text
        {"KEY,\"ab\"cd,x", {"KEY", "ab", "cd", "x"}},
        {"KEY,\"a\"\"b", {"KEY", "a", "\"b"}},  // unclosed: the doubled quote closes it
        {"KEY,\"\",x", {"KEY", "\"\"", "x"}},
        {"KEY,a b ,x", {"KEY", "a b ", "x"}},  // no trimming
        {"KEY,\xE4\xBD\xA0\xE5\xA5\xBD", {"KEY", "\xE4\xBD\xA0\xE5\xA5\xBD"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageLocalizationManager::SplitCsvLine(c.line), c.fields) << c.line;
}

// The cases vary the separator, the encoding suffix, the letter case and full language names. A
// language without a column, such as Korean, falls back to English, and the Traditional Chinese
// locales share the one Chinese column.
TEST(LocalizationLanguage, SystemLanguagesMapToTheirColumns) {
    struct Case {
        const char* locale;
        int column;
    } cases[] = {
        {"fr_FR.UTF-8", LANG_FRENCH},
        {"ko_KR.UTF-8", LANG_ENGLISH},
        {"de_AT", LANG_GERMAN},
        {"it", LANG_ITALIAN},
        {"es-MX", LANG_SPANISH},
        {"pt_BR.UTF-8", LANG_PORTUGUESE},
        {"ja_JP.eucJP", LANG_JAPANESE},
        {"ru_RU@latin", LANG_RUSSIAN},
        {"en_GB", LANG_ENGLISH},
        {"zh_CN.UTF-8", LANG_CHINESE_SIMPLIFIED},
        {"zh-Hans", LANG_CHINESE_SIMPLIFIED},
        {"zh_SG", LANG_CHINESE_SIMPLIFIED},
        {"zh-Hans-HK", LANG_CHINESE_SIMPLIFIED},
        {"zh", LANG_CHINESE_SIMPLIFIED},
        {"zh_TW", LANG_CHINESE_SIMPLIFIED},
        {"zh-Hant", LANG_CHINESE_SIMPLIFIED},
        {"zh_HK.UTF-8", LANG_CHINESE_SIMPLIFIED},
        {"Chinese", LANG_CHINESE_SIMPLIFIED},
        {"C", LANG_ENGLISH},
        {"POSIX", LANG_ENGLISH},
        {"", LANG_ENGLISH},
        {"FR", LANG_FRENCH},
        {"German", LANG_GERMAN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageLocalizationManager::LanguageIndexFor(c.locale), c.column) << c.locale;
}

TEST_F(Localization, TheLanguageComesFromTheEnvironmentUnlessOverridden) {
    // After the key the cells run English, German, Italian, Spanish, Portuguese, Japanese,
    // Chinese, French, Russian; each has its own word, so the answer shows which column was read.
    WriteTable("HELLO,Hello,Hallo,Ciao,Hola,Ola,Konnichiwa,Nihao,Bonjour,Privet\n");
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Manager("").GetString("HELLO"), "Bonjour") << "LC_MESSAGES goes before LANG";
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    auto& m = Manager("");
    EXPECT_EQ(m.GetString("HELLO"), "Privet") << "LC_ALL goes before both";
    EXPECT_EQ(m.GetCurrentLanguage(), LANG_RUSSIAN);
    // Loading also stores the chosen column in the settings. The default of -1 is no column, so a
    // setting that was never written cannot pass for a language.
    EXPECT_EQ(engine::Settings::GetInt("currentLanguage", -1), LANG_RUSSIAN);
    EXPECT_EQ(Manager("ja").GetString("HELLO"), "Konnichiwa") << "--lang wins";
    EXPECT_EQ(Manager("ko").GetString("HELLO"), "Hello");
    EXPECT_EQ(engine::Settings::GetInt("currentLanguage", -1), LANG_ENGLISH);
}

TEST_F(Localization, LookupsExpandMarkupOrPlaceholders) {
    // The line ends are mixed on purpose: one CRLF, several LF, a blank line, and a last line that
    // ends with the file.
    WriteTable(
        "GREET,Hi <<there>>,,,,,,,Salut <<toi>>,\r\n"
        "DAYS,Day XXX of XXX,,,,,,,Jour XXX sur XXX,\n"
        "PAIR,XXX beats YYY (XXX),,,,,,,,\n"
        "QUOTED,\"one, \"\"two\"\"\",,,,,,,,\n"
        "\n"
        "LAST,no line end");
    auto& en = Manager("en");
    EXPECT_EQ(en.GetString("GREET"), "Hi <color=#ffffffff>there</color>");
    EXPECT_EQ(en.GetString("GREET", "x"), "Hi <<there>>") << "placeholder forms leave the markup";
    // One argument replaces both XXX in the cell, not just the first.
    EXPECT_EQ(en.GetString("DAYS", 7), "Day 7 of 7");
    EXPECT_EQ(en.GetString("PAIR", "rock", "scissors"), "rock beats scissors (rock)");
    // The first step gives "YYY beats YYY (YYY)", and the second then replaces the inserted YYY as
    // well, so an argument that contains YYY does not survive.
    EXPECT_EQ(en.GetString("PAIR", "YYY", "z"), "z beats z (z)") << "XXX first, then YYY";
    EXPECT_EQ(en.GetString("QUOTED"), "one, \"\"two\"\"");
    EXPECT_EQ(en.GetString("LAST"), "no line end");
    EXPECT_EQ(en.GetString("MISSING"), "String not found!");
    EXPECT_EQ(en.GetString("MISSING", "1"), "String not found!");
    EXPECT_EQ(en.GetString("MISSING", "1", "2"), "String not found!");

    auto& fr = Manager("fr_FR");
    EXPECT_EQ(fr.GetString("GREET"), "Salut <color=#ffffffff>toi</color>")
        << "the CRLF line reads like the others";
    EXPECT_EQ(fr.GetString("DAYS", "3"), "Jour 3 sur 3");
}

TEST_F(Localization, BadLinesAreLoggedAndSkippedAndTheRestLoads) {
    // NODE and EMPTYDE come out alike, since a trailing comma adds no field: both have a key and
    // an English text but no German cell. SHORT has only a key and is refused.
    WriteTable(
        "\xEF\xBB\xBFKEY,English,German\n"
        "SHORT\n"
        "GOOD,good,gut\n"
        "GOOD,second,zweite\n"
        ",no key\n"
        "NODE,only english\n"
        "EMPTYDE,english,\n"
        "AFTER,after,danach\n");
    auto& de = Manager("de");
    EXPECT_EQ(de.GetString("KEY"), "German")
        << "the header is one more key; the byte-order mark is not in it";
    EXPECT_EQ(de.GetString("SHORT"), "String not found!");
    EXPECT_EQ(de.GetString("GOOD"), "gut") << "the first of two equal keys is kept";
    EXPECT_EQ(de.GetString("AFTER"), "danach") << "loading goes on after a bad line";
    EXPECT_EQ(de.GetString("NODE"), "only english") << "a missing translation shows English";
    EXPECT_EQ(de.GetString("EMPTYDE"), "english");

    EXPECT_TRUE(
        LoggedOnScreen("[Error] Localization line 2: needs a key and at least the English text, has 1"));
    EXPECT_TRUE(LoggedOnScreen(
        "[Error] Localization line 4: the key GOOD repeats line 3; the text of line 3 is kept"));
    EXPECT_TRUE(LoggedOnScreen("[Error] Localization line 5:"));
    // The two keys are NODE and EMPTYDE. The lines refused above are not counted here, and the gap
    // is a warning because English stands in.
    EXPECT_TRUE(LoggedOnScreen("[Warning] Localization: 2 key(s) have no German text (the first is NODE)"));
}

TEST_F(Localization, ALineOfBrokenUtf8IsReportedAndSkipped) {
    WriteTable("KEY,English,German\n"
               "BROKEN,caf\xC3\x28,x\n"
               "CUT,ok,gu\xE2\x82\n"
               "AFTER,after,danach\n");
    // One broken cell costs the whole line: BROKEN has a valid German cell and CUT a valid English
    // one, yet neither key is found.
    auto& de = Manager("de");
    EXPECT_EQ(de.GetString("BROKEN"), "String not found!");
    EXPECT_EQ(de.GetString("CUT"), "String not found!");
    EXPECT_EQ(de.GetString("AFTER"), "danach");
    // Columns count bytes from 1 and point at the lead byte of the bad sequence: "BROKEN," takes 7
    // and "caf" 3, so C3 is at 11. It needs a continuation byte, and 28 is not one.
    EXPECT_TRUE(LoggedOnScreen("[Error] Localization line 2, column 11: invalid UTF-8"));
    // "CUT,ok," takes 7 bytes and "gu" 2, so E2 is at 10; it opens a three-byte sequence that the
    // line end cuts after two.
    EXPECT_TRUE(LoggedOnScreen("[Error] Localization line 3, column 10: invalid UTF-8"));
}

TEST_F(Localization, AMissingTableIsReportedAndEveryLookupStillAnswers) {
    // No table was written, so the data directory is empty.
    auto& m = Manager("en");
    // A load that found no file still counts as done; otherwise each lookup would try again and
    // repeat the error.
    EXPECT_TRUE(m.loaded());
    EXPECT_EQ(m.GetString("SHOP"), "String not found!");
    EXPECT_TRUE(LoggedOnScreen("[Error] the localization table \"Localization\" is missing"));
    size_t lines = Debug::lines().size();
    m.GetString("SHOP");
    EXPECT_EQ(Debug::lines().size(), lines) << "reported once, not at every lookup";
}

TEST_F(Localization, TheGlobalManagerLoadsOnFirstLookupAndKeepsItsTable) {
    WriteTable("SHOP,Shop,Laden,,,,,,,\n");
    EXPECT_EQ(LanguageLocalizationManager::Text("SHOP"), "String not found!") << "no template registered yet";
    RegisterInfraTemplates();
    LanguageLocalizationManager::SetLanguageOverride("de");
    auto* m = LanguageLocalizationManager::GetInstance();
    ASSERT_NE(m, nullptr);
    // GetInstance creates the manager without reading the table, so the language override can
    // still be set up to the first lookup.
    EXPECT_FALSE(m->loaded()) << "the table is read at the first lookup";
    EXPECT_EQ(LanguageLocalizationManager::Text("SHOP"), "Laden");
    EXPECT_EQ(m->gameObject()->parent(), engine::Find("GameManagers"));

    // Fixed once loaded: a changed language or table shows only after LoadLocalization.
    WriteTable("SHOP,Store,Geschaeft,,,,,,,\n");
    LanguageLocalizationManager::SetLanguageOverride("en");
    EXPECT_EQ(LanguageLocalizationManager::Text("SHOP"), "Laden");
    m->LoadLocalization();
    EXPECT_EQ(LanguageLocalizationManager::Text("SHOP"), "Store");
}

// The table that ships with the game: every key the game asks for, in all nine languages.
TEST_F(Localization, ACountedTextTakesThePluralFormItsNumberAsksFor) {
    // Bars separate the plural forms within a cell. The Italian, Spanish, Portuguese and Chinese
    // cells of COINS are left empty, so those languages fall back to the English cell.
    WriteTable(
        "COINS,XXX coin|XXX coins,XXX Münze|XXX Münzen,,,,XXXコイン,,XXX pièce|XXX pièces,"
        "XXX монета|XXX монеты|XXX монет\n"
        "PIECES,XXX/YYY pieces,,,,,,,,XXX piece|XXX pieces\n");  // Russian cell of only two forms
    struct Case {
        const char* lang;
        const char* key;
        const char* count;
        const char* text;
    } cases[] = {
        {"en", "COINS", "1", "1 coin"},
        {"en", "COINS", "0", "0 coins"},
        {"en", "COINS", "21", "21 coins"},
        {"de", "COINS", "1", "1 Münze"},
        {"de", "COINS", "500", "500 Münzen"},
        {"fr", "COINS", "0", "0 pièce"},
        {"fr", "COINS", "2", "2 pièces"},
        {"ja", "COINS", "1", "1コイン"},
        {"ru", "COINS", "1", "1 монета"},
        {"ru", "COINS", "21", "21 монета"},
        {"ru", "COINS", "11", "11 монет"},
        {"ru", "COINS", "3", "3 монеты"},
        {"ru", "COINS", "104", "104 монеты"},
        {"ru", "COINS", "12", "12 монет"},
        {"ru", "COINS", "500", "500 монет"},
        {"ru", "COINS", "0", "0 монет"},
        {"ru", "COINS", "3/21", "3/21 монета"},  // the last number counts
        {"ru", "COINS", "1.5", "1.5 монеты"},    // a fraction
        {"en", "COINS", "x", "x coins"},         // no number: the last form
        {"ru", "PIECES", "5", "5 pieces"},       // too few forms: the last there is
        {"zh-CN", "COINS", "2", "2 coins"},      // the English cell stands in, with English rules
    };
    // The number in the text picks the form. In Russian 21 ends in 1 and takes the first, 104 ends
    // in 4 and takes the second, while 11 and 12 are exceptions and take the third. French counts
    // 0 as singular, English does not.
    for (const Case& c : cases)
        EXPECT_EQ(Manager(c.lang).GetString(c.key, c.count), c.text) << c.lang << " " << c.count;
    EXPECT_EQ(Manager("ru").GetString("COINS"), "XXX монет") << "without a count: the last form";
    EXPECT_EQ(Manager("en").GetString("PIECES", "2", "10"), "2/10 pieces");
}

// From 10000 on, three digits are kept and the rest is cut toward zero, with trailing zeros
// dropped: 1050000 is 1.05M and 1000000 is 1M. German, French and Russian write a decimal comma. T
// is the largest unit, so INT64_MIN keeps seven digits before it; its positive counterpart does
// not fit in 64 bits, so a plain negation would overflow.
TEST(LocalizationCount, CountersShortenLargeAmountsWithoutOverstatingThem) {
    struct Case {
        long long amount;
        int language;
        const char* shown;
    } cases[] = {
        {0, LANG_ENGLISH, "0"},
        {9999, LANG_ENGLISH, "9999"},
        {10000, LANG_ENGLISH, "10K"},
        {12345, LANG_ENGLISH, "12.3K"},
        {12345, LANG_GERMAN, "12,3K"},
        {12345, LANG_RUSSIAN, "12,3K"},
        {12345, LANG_JAPANESE, "12.3K"},
        {99999, LANG_ENGLISH, "99.9K"},  // cut, not rounded up to 100K
        {999999, LANG_ENGLISH, "999K"},
        {1000000, LANG_ENGLISH, "1M"},
        {1050000, LANG_FRENCH, "1,05M"},
        {9999999, LANG_ENGLISH, "9.99M"},
        {2147483647, LANG_ENGLISH, "2.14B"},
        {123456789012345, LANG_ENGLISH, "123T"},
        {-12345, LANG_ENGLISH, "-12.3K"},
        {INT64_MIN, LANG_ENGLISH, "-9223372T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageLocalizationManager::ShortCount(c.amount, c.language), c.shown) << c.amount;
}

TEST_F(Localization, TheShippedTableIsCompleteInEveryLanguage) {
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    const std::vector<std::string> gameKeys = {
        "CHALLENGE",     "GETSKIN",     "USETIME",    "LEFTBYLEVEL",  "LEFTBYMATERIAL",
        "LEFTBYCASH",    "BEST_SCORE",  "NEW_RECORD", "GETMETIP",     "HELLSTAGELIMIT",
        "Yes",           "No",          "SHOP",       "NOTOPEN",      "NOTICKET",
        "NOSPIRIT",      "GETBYLEVELS", "GETBYLEVEL", "GETBYDEEPTHS", "GETBYDEEPTH",
        "GETBYDAYSS",    "GETBYDAYS",   "GETBYCASHS", "GETBYCASH",    "GETBYMATERIALS",
        "GETBYMATERIAL", "7_DAY",       "X_DAY",      "FORFREE",      "ADNOTREADY",
    };
    // Texts whose English form has the placeholder must keep it in every language.
    std::optional<std::string> table = engine::Resources::LoadText("Localization");
    // The loop below dereferences the table, so the test has to stop here when it cannot be read.
    ASSERT_TRUE(table);
    std::set<std::string> keys;
    std::map<std::string, Fields> rows;
    size_t lineNo = 0, start = 0;
    while (start < table->size()) {
        size_t end = table->find('\n', start);
        // A last line without a line end runs to the end of the text; start then lies past the
        // size and the loop stops.
        if (end == std::string::npos) end = table->size();
        std::string line = table->substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so the number in a failure message matches the
        // line in the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        Fields f = LanguageLocalizationManager::SplitCsvLine(line);
        // A key and nine texts make ten fields. An empty Russian cell shows up here as nine,
        // because a trailing comma adds no field; the loop below finds the empty cells further
        // left.
        ASSERT_EQ(f.size(), 1u + kLanguageCount) << "line " << lineNo << ": " << line;
        for (size_t i = 1; i < f.size(); ++i) EXPECT_FALSE(f[i].empty()) << f[0] << " column " << i;
        EXPECT_TRUE(keys.insert(f[0]).second) << "repeated key " << f[0];
        rows[f[0]] = f;
    }
    for (const std::string& key : gameKeys) EXPECT_TRUE(keys.count(key)) << "missing key " << key;
    // The design tables name their texts by key too.
    for (const char* tableName : {"skin.csv", "GradeSetHell.csv"}) {
        CSV t;
        ASSERT_TRUE(t.loadFileFromResources(tableName)) << tableName;
        // Without a row the loop below would check nothing and still pass. Rows are numbered from
        // 1 up to and including length().
        ASSERT_GT(t.length(), 0) << tableName;
        for (int row = 1; row <= t.length(); ++row)
            for (const char* column : {"name", "desc"}) {
                std::string key(t.getString(row, column));
                EXPECT_TRUE(keys.count(key)) << tableName << " row " << row << " names the missing key " << key;
            }
    }
    // Every plural form keeps the placeholders, and no cell has more forms than its language.
    const size_t formsOf[kLanguageCount] = {2, 2, 2, 2, 2, 1, 1, 2, 3};
    for (const auto& [key, f] : rows)
        for (size_t i = 1; i < f.size(); ++i) {
            // Starts with one empty form and adds another at each bar, so a cell without a bar
            // counts as one form.
            Fields forms(1);
            for (char c : f[i]) {
                if (c == '|')
                    forms.emplace_back();
                else
                    forms.back() += c;
            }
            // Fewer forms than the language has are accepted, since a lookup then uses the last
            // one there is. Field 0 is the key, hence the i - 1.
            EXPECT_LE(forms.size(), formsOf[i - 1]) << key << " column " << i;
            for (const char* ph : {"XXX", "YYY"}) {
                // The English cell decides which placeholders are required; one it does not use is
                // not looked for in the translations.
                if (f[1].find(ph) == std::string::npos) continue;
                for (const std::string& form : forms)
                    EXPECT_NE(form.find(ph), std::string::npos) << key << " column " << i << " lost " << ph;
            }
        }

    for (int lang : {LANG_ENGLISH, LANG_JAPANESE, LANG_RUSSIAN}) {
        // Indexed by the LANG_ constants, so the order must match theirs; the check of
        // GetCurrentLanguage below would show a mismatch for the three languages tried.
        static const char* codes[kLanguageCount] = {"en", "de", "it", "es", "pt", "ja", "zh-CN", "fr", "ru"};
        auto& m = Manager(codes[lang]);
        EXPECT_EQ(m.GetCurrentLanguage(), lang);
        EXPECT_NE(m.GetString("X_DAY", 3).find('3'), std::string::npos);
    }
    // SetUp cleared the on-screen log, so a line found here was written during this test; a
    // warning about keys without a translation would fail it too.
    EXPECT_TRUE(Debug::lines().empty()) << "the shipped table loads without complaint: " << Debug::Text();
}
