// Config: lazy loading from the data folder, the constants by row, and the shipped tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/CSV.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "platform/storage/resources.h"

using game::Config;
using game::CSV;
using game::Debug;
namespace fs = std::filesystem;

namespace {

// Folds the captured log into one string with a line break after each entry. Comparing the result
// with one message plus "\n" therefore also proves that nothing else was logged.
std::string Joined(const std::deque<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Starts with one empty part and opens another at each separator, so n separators give n + 1
// parts: "a##b" gives "a", "" and "b", and an empty text gives one empty part, not none. The size
// checks below count on this.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Puts the text into a one-row table and lets the table reader judge it, so the checks accept just
// what the reader accepts, " 12 " and "+7" included. A comma in the text would split the cell, and
// only the part before it would be judged.
bool IsInteger(std::string_view s) {
    int32_t v;
    CSV one;
    one.loadDataPublic("h,v\nr," + std::string(s) + "\n");
    return !s.empty() && one.readInt(1, 1, v) == CSV::Cell::Ok;
}

// A data folder of its own for each test, restored afterwards.
class ConfigFolder : public ::testing::Test {
protected:
    // The old folder has to be saved before it is replaced. Process id and test name keep the
    // folders of tests running at the same time apart. Config::Reset drops tables kept from an
    // earlier test, which would otherwise be answered instead of the files written here, and the
    // log is cleared last so that a test sees only its own messages.
    void SetUp() override {
        saved_ = engine::Resources::DataDir();
        dir_ = fs::temp_directory_path() /
               ("ringfall_config_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        engine::Resources::SetDataDir(dir_.string());
        Config::Reset();
        Debug::Clear();
    }
    // Drops the tables and points the resources back at the old folder before the temporary one is
    // deleted with everything in it.
    void TearDown() override {
        Config::Reset();
        engine::Resources::SetDataDir(saved_);
        fs::remove_all(dir_);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right after. Binary mode keeps "\n" as one byte, which the file length checked
    // further down depends on. A folder named in the path must exist already.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // The header takes row 0, so the first pair lands in row 1, where the numbering of the
    // constants begins. Labels and values are written as they are; a comma in one would make an
    // extra cell.
    static std::string Constants(const std::vector<std::pair<std::string, std::string>>& rows) {
        std::string text = "name,value\n";
        for (const auto& [label, value] : rows) text += label + "," + value + "\n";
        return text;
    }
    // Each value is ten times its row, so a wrong answer tells which row was read: 120 can only
    // come from row 12. The constant of row r sits at index r - 1 of the list.
    static std::vector<std::pair<std::string, std::string>> AllConstants() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int r = 1; r <= Config::kConstantCount; ++r) rows.push_back({Config::ConstantName(r), std::to_string(r * 10)});
        return rows;
    }

    fs::path dir_;
    std::string saved_;
};

TEST_F(ConfigFolder, ATableIsLoadedOnceAndKept) {
    Write("GradeSet.csv", "id,type\n1,1\n");
    const CSV& first = Config::Instance().basedata();
    EXPECT_EQ(first.getInt(1, "type"), 1);
    Write("GradeSet.csv", "id,type\n1,2\n");
    const CSV& second = Config::Instance().basedata();
    // The address alone would not be enough, since a reload could fill the same object again.
    // Together with the old value 1, while the file now says 2, it shows that the file was not
    // read a second time.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.getInt(1, "type"), 1);
}

TEST_F(ConfigFolder, ConstantsComeFromColumnOneOfTheirRow) {
    Write("variable.csv", Constants(AllConstants()));
    Config& c = Config::Instance();
    // The expected 10, 120 and 260 stand for rows 1, 12 and 26. Row 21 holds 210, which is beyond
    // the limit of 20 for PumpinBoxCount, but the log stays empty because that constant is not
    // looked up here.
    EXPECT_EQ(c.value(Config::SpiritMax), 10);
    EXPECT_EQ(c.value(Config::EnterUseSpirit), 120);
    EXPECT_EQ(c.value(Config::ADForReviveLev), 260);
    // "NULL" is no column of this table; getInt takes it to mean column 1, so row 20 gives 200.
    EXPECT_EQ(c.vardata().getInt(Config::FailBlessCount, "NULL"), 200);
    EXPECT_TRUE(Debug::lines().empty()) << Joined(Debug::lines());
}

TEST_F(ConfigFolder, AMissingConstantsTableMakesEveryConstantZero) {
    Config& c = Config::Instance();
    EXPECT_EQ(c.value(Config::SpiritMax), 0);
    // The range of RespiritTime starts at 1, yet a missing table gives 0: a value that is not
    // there is not raised to the lower end.
    EXPECT_EQ(c.value(Config::RespiritTime), 0);
    // ASSERT rather than EXPECT, because the next line indexes the log and must not run when it is
    // empty.
    ASSERT_EQ(Debug::lines().size(), 1u) << "the missing file is reported once, not at every lookup";
    EXPECT_EQ(Debug::lines()[0], "[Warning] [BaseLoader] load asset error: " + (dir_ / "variable.csv").string());
    EXPECT_EQ(c.vardata().getCount(), 0);
}

TEST_F(ConfigFolder, AnEmptyCellReadsAsZero) {
    auto rows = AllConstants();
    // Constants count rows from 1 and the list counts from 0, hence the - 1. The line is still
    // written as a label and a comma, so the row keeps its place and ShowNoadsCount is still found
    // in row 22 with 220.
    rows[Config::FailBlessCount - 1].second = "";
    Write("variable.csv", Constants(rows));
    EXPECT_EQ(Config::Instance().value(Config::FailBlessCount), 0);
    EXPECT_EQ(Config::Instance().value(Config::ShowNoadsCount), 220) << "the rows below keep their values";
}

// Constants the game counts and adds with: a typo is held to the constant's range and reported
// with the place to fix it; absent cells still read 0.
TEST_F(ConfigFolder, AConstantOutsideItsRangeReadsAsTheNearerEnd) {
    auto rows = AllConstants();
    rows[Config::PumpinBoxCount - 1].second = "100000000";
    rows[Config::FailBlessCount - 1].second = "-5";
    // Zero is below the lower end of this constant, so 1 must come back. This tells holding a
    // value to its range apart from simply answering 0 for a bad one.
    rows[Config::RespiritTime - 1].second = "0";
    Write("variable.csv", Constants(rows));
    Config& c = Config::Instance();
    // This lookup has to come first: ranges are checked when a constant is read, and the test
    // compares the first line of the log with the message about PumpinBoxCount.
    EXPECT_EQ(c.value(Config::PumpinBoxCount), 20);
    EXPECT_EQ(c.value(Config::FailBlessCount), 0);
    EXPECT_EQ(c.value(Config::RespiritTime), 1);
    EXPECT_EQ(c.value(Config::SpiritMax), 10);
    ASSERT_FALSE(Debug::lines().empty());
    EXPECT_EQ(Debug::lines().front(),
              "[Warning] [CSV] variable.csv row 21, column 1 \"value\": PumpinBoxCount 100000000 is outside 0 to 20; "
              "read as 20");
}

TEST_F(ConfigFolder, AShiftedConstantsTableIsReported) {
    // A row slipped in above FailBlessCount moves every later constant down one row.
    auto rows = AllConstants();
    // Inserting at index 19 puts NewThing into row 20 and pushes FailBlessCount down to row 21.
    rows.insert(rows.begin() + (Config::FailBlessCount - 1), {"NewThing", "7"});
    Write("variable.csv", Constants(rows));
    // Lookup goes by row and not by label, so the stray 7 is what the game would get. The label
    // only serves to report the shift.
    EXPECT_EQ(Config::Instance().value(Config::FailBlessCount), 7);
    std::string log = Joined(Debug::lines());
    // The log is searched, not compared whole, so reports about the other rows that moved do not
    // matter here.
    EXPECT_NE(log.find("variable.csv row 20 is labelled \"NewThing\" but is read as FailBlessCount"), std::string::npos)
        << log;
}

TEST_F(ConfigFolder, ABadNumberInATableIsReportedWithItsPlace) {
    Write("pumpin.csv", "id,rate\n1,10\n2,ten\n");
    EXPECT_EQ(Config::Instance().pumpindata().getInt(2, "rate"), 0);
    // The place counts the header as row 0 and the label as column 0, so "rate" is column 1. The
    // closing "\n" in the expected text makes this a check for exactly one line.
    EXPECT_EQ(Joined(Debug::lines()),
              "[Error] [CSV] pumpin.csv row 2, column 1 \"rate\": \"ten\" is not a 32-bit whole number; read as 0\n");
}

TEST_F(ConfigFolder, FilesOutsideTheResourceStoreLoadToo) {
    // An output stream does not create folders, so this must come before the write into "tables".
    fs::create_directories(dir_ / "tables");
    Write("tables/gift.csv", "name,nid\nx,4\n");
    Write("extra.asset", "name,v\nx,9\n");
    game::BaseLoader::SetWritableDir("");
    CSV gift;
    // The only gift.csv so far lies in the sub-folder, so the load fails with no writable folder
    // set, and again below with one set.
    EXPECT_FALSE(gift.loadFile("gift.csv"));
    game::BaseLoader::SetWritableDir(dir_.string());
    EXPECT_FALSE(gift.loadFile("gift.csv"));  // CSV has no sub-folder: dir_/gift.csv does not exist
    CSV streamed;
    // The name is given without its ending; the streaming load finds extra.asset. The length of 11
    // is the 7 bytes of "name,v\n" plus the 4 of "x,9\n".
    EXPECT_TRUE(streamed.loadFileFromStreaming("extra"));
    EXPECT_EQ(streamed.getInt(1, "v"), 9);
    EXPECT_EQ(streamed.filelength(), 11);
    Write("gift.csv", "name,nid\nx,5\n");
    // The same object that failed twice now loads, because the file lies directly in the writable
    // folder. A failed load does not spoil a table for a later one.
    EXPECT_TRUE(gift.loadFile("gift.csv"));
    EXPECT_EQ(gift.getInt(1, "nid"), 5);
    EXPECT_EQ(gift.filename(), (dir_ / "gift.csv").string());
    // The writable folder is a setting shared by the whole process and TearDown does not touch it,
    // so it is cleared here. The EXPECT checks above let a failing test still get this far.
    game::BaseLoader::SetWritableDir("");
}

// ---- the tables the game ships ---------------------------------------------------------------------

class ShippedTables : public ::testing::Test {
protected:
    // Reads the game's own data folder from the source tree. The tests only read there, so
    // TearDown has nothing to delete.
    void SetUp() override {
        saved_ = engine::Resources::DataDir();
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        Config::Reset();
        Debug::Clear();
    }
    void TearDown() override {
        Config::Reset();
        engine::Resources::SetDataDir(saved_);
    }
    // EXPECT cannot end the calling test, so after a failed load the caller gets an empty table
    // and its row loops do nothing. The failure reported here is then what shows the problem.
    static CSV LoadOwn(const char* file) {
        CSV csv;
        EXPECT_TRUE(csv.loadFileFromResources(file)) << file;
        return csv;
    }
    std::string saved_;
};

TEST_F(ShippedTables, LoadWithoutAWarning) {
    Config& c = Config::Instance();
    EXPECT_EQ(c.vardata().length(), Config::kConstantCount);
    EXPECT_EQ(c.basedata().length(), 300);
    EXPECT_GE(c.helldata().length(), 10);
    EXPECT_LE(c.helldata().length(), 19);  // the profile keeps results for stages 1 to 19
    EXPECT_GE(c.skindata().length(), 9);
    EXPECT_EQ(c.pumpindata().length(), 7);
    EXPECT_GE(c.loginrewardsdata().length(), 1);
    EXPECT_EQ(LoadOwn("7day.csv").length(), 8);
    EXPECT_GE(LoadOwn("gift.csv").length(), 1);
    // Checked last so that it covers the loading of each table above, the two loaded outside
    // Config included.
    EXPECT_TRUE(Debug::lines().empty()) << Joined(Debug::lines());
}

TEST_F(ShippedTables, ConstantsAreSane) {
    Config& c = Config::Instance();
    for (int r = 1; r <= Config::kConstantCount; ++r) {
        int32_t v;
        // Reads the raw cell instead of going through value(), which would pull a typo into range
        // and hide it. An unreadable cell sets v to 0, so it is this check and not the next that
        // catches it.
        EXPECT_EQ(c.vardata().readInt(r, 1, v), CSV::Cell::Ok) << Config::ConstantName(r);
        EXPECT_GE(v, 0) << Config::ConstantName(r);
    }
    int max = c.value(Config::SpiritMax);
    EXPECT_GE(max, 5);
    EXPECT_GE(c.value(Config::RespiritTime), 60);
    EXPECT_GE(c.value(Config::EnterUseSpirit), 1);
    EXPECT_LT(c.value(Config::EnterUseSpirit), max);
    EXPECT_GE(c.value(Config::FinishGiveSpirit), 1);
    EXPECT_LE(c.value(Config::FinishGiveSpirit), max);
    EXPECT_GE(c.value(Config::FailBlessCount), 1);
    EXPECT_GE(c.value(Config::PumpinBoxCount), 1);
}

TEST_F(ShippedTables, LevelsAreBuildable) {
    const CSV& t = Config::Instance().basedata();
    int challenges = 0, digs = 0, manuals = 0;
    for (int row = 1; row <= t.length(); ++row) {
        SCOPED_TRACE("level " + std::to_string(row));
        int type = t.getInt(row, "type");
        EXPECT_TRUE(type >= 0 && type <= 2);
        // A comparison counts as 1 or 0, so this adds one for each matching row.
        challenges += type == 1;
        digs += type == 2;
        int color = t.getInt(row, "color");
        EXPECT_TRUE(color >= 0 && color <= 9) << "palettes hold 10 entries";
        int total = 0;
        for (int k = 1; k <= 10; ++k) {
            int n = t.getInt(row, "degree" + std::to_string(k));
            EXPECT_GE(n, 0);
            // The ten cells are added up, and the sum has to lie between 8 and 60: ten cells of 1
            // give 10 and pass, while a single 5 among zeros fails.
            total += n;
        }
        EXPECT_GE(total, 8);
        EXPECT_LE(total, 60);
        std::vector<std::string> boost = Split(t.getString(row, "boost"), '#');
        // Exactly two "#" are needed, and only the third part has to be a number, as in "a#b#5".
        // ASSERT stops the test before boost[2] could be read past the end.
        ASSERT_EQ(boost.size(), 3u);
        EXPECT_TRUE(IsInteger(boost[2]));
        std::string_view manual = t.getString(row, "manual");
        // An empty cell is allowed and must be skipped, since Split would turn it into one empty
        // entry and the count of three would fail.
        if (!manual.empty()) {
            ++manuals;
            std::vector<std::string> entries = Split(manual, '#');
            EXPECT_GE(entries.size(), 3u) << "fewer entries than three are ignored";
            for (const std::string& e : entries) {
                std::vector<std::string> f = Split(e, ':');
                ASSERT_EQ(f.size(), 3u) << e;
                EXPECT_TRUE(IsInteger(f[0]) && IsInteger(f[1]) && IsInteger(f[2])) << e;
            }
        }
    }
    // A lost "type" or "manual" column would read as 0 or empty in each row and pass the checks in
    // the loop. These minimum counts would still fail.
    EXPECT_GE(challenges, 10);
    EXPECT_GE(digs, 1);
    EXPECT_GE(manuals, 10);
    EXPECT_EQ(t.getInt(1, "type"), 0) << "the first level is a plain one";
}

TEST_F(ShippedTables, HellStagesHaveLayoutsAndNames) {
    const CSV& t = Config::Instance().helldata();
    for (int row = 1; row <= t.length(); ++row) {
        SCOPED_TRACE("stage " + std::to_string(row));
        EXPECT_FALSE(t.getString(row, "name").empty());
        EXPECT_FALSE(t.getString(row, "desc").empty());
        std::vector<std::string> entries = Split(t.getString(row, "manual"), '#');
        // Unlike in the level table, an empty layout is not allowed: it splits into one entry and
        // fails here.
        EXPECT_GE(entries.size(), 20u);
        for (const std::string& e : entries) {
            std::vector<std::string> f = Split(e, ':');
            ASSERT_EQ(f.size(), 3u) << e;
            // std::stoi throws when the text does not start with a number, which fails the test.
            // It stops at the first character that is no digit, so "3x" would count as 3.
            int bucket = std::stoi(f[0]);
            EXPECT_TRUE(bucket >= 1 && bucket <= 6) << e;
        }
        int theme = t.getInt(row, "color");
        EXPECT_TRUE(theme >= 0 && theme <= 15) << "hell stages pick one of 16 themes";
    }
}

TEST_F(ShippedTables, SkinsMatchTheGameRules) {
    const CSV& t = Config::Instance().skindata();
    std::set<int> ids;
    for (int row = 1; row <= t.length(); ++row) {
        int id = t.getInt(row, "skinid");
        // Rows with a negative id are passed over, so they count neither for uniqueness nor for
        // the run of ids checked after the loop.
        if (id < 0) continue;
        EXPECT_TRUE(ids.insert(id).second) << "skin " << id << " twice";
        EXPECT_LT(id, 20);
        // Each condition adds 1 when it holds. A skin with a level of 10 and nothing else gives 1;
        // one with both a level and a cash price gives 2 and fails. Skin 0 is exempt.
        int ways = (t.getInt(row, "level") > 0) + (t.getInt(row, "dig") > 0) + (t.getInt(row, "material") > 0) +
                   (t.getFloat(row, "cash") > 0);
        EXPECT_TRUE(id == 0 || ways == 1) << "skin " << id << " needs exactly one way to get it";
        EXPECT_EQ(t.getInt(row, "days"), 0) << "nothing grants a skin for login days";
        EXPECT_FALSE(t.getString(row, "name").empty());
    }
    // The ids are distinct and not negative, so their number equals the highest id plus one only
    // if none is left out: 0, 1, 3 gives 3 against 4.
    EXPECT_EQ(ids.size(), static_cast<size_t>(*ids.rbegin() + 1)) << "skin ids run without gaps";
    // The pumpkin tips count down from 9 and 66 pieces for skins 6 and 7.
    auto material = [&](int id) {
        for (int row = 1; row <= t.length(); ++row)
            if (t.getInt(row, "skinid") == id) return t.getInt(row, "material");
        // No expected amount is negative, so a skin missing from the table fails the comparison.
        return -1;
    };
    EXPECT_EQ(material(6), 9);
    EXPECT_EQ(material(7), 66);
}

TEST_F(ShippedTables, PumpkinPrizesAllHaveWeight) {
    const CSV& t = Config::Instance().pumpindata();
    // An empty cell, a bad number and a missing column all read as 0, so asking for more than 0
    // catches these as well as a real zero.
    for (int row = 1; row <= t.length(); ++row) EXPECT_GT(t.getInt(row, "rate"), 0) << "row " << row;
}

TEST_F(ShippedTables, SevenDayRewardsShowReviveAndStamina) {
    CSV t = LoadOwn("7day.csv");
    for (int row = 1; row <= t.length(); ++row) {
        EXPECT_GT(t.getInt(row, "revive"), 0) << "row " << row;
        EXPECT_GT(t.getInt(row, "spirit"), 0) << "row " << row;
    }
}

TEST_F(ShippedTables, GiftOffersAreListableAndConsistent) {
    CSV gifts = LoadOwn("gift.csv");
    const CSV& skins = Config::Instance().skindata();
    std::set<int> nids;
    for (int row = 1; row <= gifts.length(); ++row) {
        SCOPED_TRACE("gift row " + std::to_string(row));
        int nid = gifts.getInt(row, "nid");
        // Insertion reports false for a value already in the set, so an id used by two offers
        // fails at the second row.
        EXPECT_TRUE(nids.insert(nid).second);
        EXPECT_TRUE(nid >= 0 && nid < 20) << "purchase counters hold 20 entries";
        EXPECT_GT(gifts.getInt(row, "version"), 120);
        int type = gifts.getInt(row, "type");
        EXPECT_TRUE(type >= 0 && type <= 3);
        // Counts how many of the five prices are above zero. An offer with both a coin and a crown
        // price gives 2, and one with no price gives 0; both fail.
        int prices = (gifts.getFloat(row, "usemoney") > 0) + (gifts.getInt(row, "seead") > 0) +
                     (gifts.getInt(row, "usecoin") > 0) + (gifts.getInt(row, "usecrown") > 0) +
                     (gifts.getInt(row, "usespirit") > 0);
        EXPECT_EQ(prices, 1) << "one price per offer";
        int skin = gifts.getInt(row, "skin");
        if (skin > 0) {
            bool sold = false;
            for (int s = 1; s <= skins.length(); ++s)
                sold |= skins.getInt(s, "skinid") == skin - 1 && skins.getFloat(s, "cash") > 0;
            EXPECT_TRUE(sold) << "the skin item " << skin << " grants skin " << skin - 1 << ", which the catalogue must sell";
        }
    }
    // The timed gift offer ends when bundle 12 or 18 is bought.
    EXPECT_TRUE(nids.count(12) && nids.count(18));
}

}  // namespace
