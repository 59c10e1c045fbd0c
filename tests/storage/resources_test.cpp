// The resource store: finding the data folder, loading files by name (and refusing names that
// leave the folder), and templates built once on first use.
#include "platform/storage/resources.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "storage_fixtures.h"

using namespace engine;
using storage_test::LogCatcher;
using storage_test::ScratchDir;
using storage_test::WriteFile;

namespace {

// Runs the resource loader on a scratch data folder and the template registry on small builders.
// The folder has one file for each naming rule, and a file just outside it that a badly checked
// name would reach. The data folder setting and the registry are shared by the whole process, so
// each fixture puts its own back in TearDown. Templates are built from their registered builder on
// the first load, and later loads return the same object.
class ResourceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = root_ / "data";
        WriteFile(data_ + "/GradeSet.csv", "id,count\n1,12\n");
        WriteFile(data_ + "/Localization.csv", "key,en\nPLAY,Play\n");
        WriteFile(data_ + "/Notes.txt", "only a txt\n");
        WriteFile(data_ + "/Bom.csv", "\xEF\xBB\xBFid,name\n");
        WriteFile(data_ + "/v1..2.csv", "dots inside a name are fine");
        // The explicit length of 7 keeps the two zero bytes; without it the string would end after
        // RIFF.
        WriteFile(data_ + "/sounds/hit.wav", std::string("RIFF\0\0\xff", 7));
        WriteFile(root_ / "secret.txt", "outside the data folder");
        // The old folder is remembered before it is replaced, because TearDown has to hand it back
        // to later tests.
        saved_ = Resources::DataDir();
        Resources::SetDataDir(data_);
    }
    void TearDown() override { Resources::SetDataDir(saved_); }

    ScratchDir root_;
    std::string data_, saved_;
};

TEST_F(ResourceFiles, LoadsByNameAndExtension) {
    EXPECT_EQ(Resources::LoadText("GradeSet.csv"), "id,count\n1,12\n");
    // A name without an extension is tried with one added: Localization finds the .csv, and Notes
    // finds the .txt since there is no Notes.csv.
    EXPECT_EQ(Resources::LoadText("Localization"), "key,en\nPLAY,Play\n");
    EXPECT_EQ(Resources::LoadText("Notes"), "only a txt\n");
    // Two dots inside a file name are no parent folder, so the check has to look at whole path
    // parts and not search for "..".
    EXPECT_EQ(Resources::LoadText("v1..2.csv"), "dots inside a name are fine");
    EXPECT_EQ(Resources::LoadText("./GradeSet.csv"), "id,count\n1,12\n");
    EXPECT_EQ(Resources::LoadText("Bom.csv"), "id,name\n");               // the mark is not text
    EXPECT_EQ(Resources::LoadBytes("Bom.csv"), "\xEF\xBB\xBFid,name\n");  // but it is bytes
    EXPECT_EQ(Resources::LoadBytes("sounds/hit.wav"), std::string("RIFF\0\0\xff", 7));
    EXPECT_EQ(Resources::LoadText("Missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("sounds"), std::nullopt);     // a folder is not a file
    EXPECT_EQ(Resources::LoadBytes("GradeSet"), std::nullopt);  // bytes take exact paths
}

TEST_F(ResourceFiles, NamesLeavingTheDataFolderAreRefused) {
    // Both slash styles are covered, and "../secret" would reach the outside file once .txt is
    // added. The name with a zero byte is 12 + 1 + 17 = 30 characters long; cut at the zero it
    // would be the existing GradeSet.csv, so it must be refused as a whole.
    const std::string names[] = {
        "../secret.txt",
        "../secret",
        "sounds/../../secret.txt",
        "..",
        root_ / "secret.txt",  // absolute, and the file is really there
        "/etc/passwd",
        "..\\secret.txt",
        std::string("GradeSet.csv\0/../../secret.txt", 30),
        "",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCatcher log;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_EQ(Resources::LoadBytes(name), std::nullopt);
        // One error line from each of the two loaders: a refusal is logged, not just returned as
        // nothing. The catcher is new for each name, so the count starts at zero.
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    }
}

TEST(ResourceDataDir, PrefersTheFolderNextToTheExecutable) {
    ScratchDir root;
    WriteFile(root / "bin/ringfall", "");
    // The executable's folder exists but has no data folder yet, so that path must not be
    // returned.
    EXPECT_NE(Resources::FindDataDir(root / "bin/ringfall"), root / "bin/data");
    std::filesystem::create_directories(root / "bin/data");
    EXPECT_EQ(Resources::FindDataDir(root / "bin/ringfall"), root / "bin/data");

    // Without one, the source tree's data folder, when it is there.
    std::string fallback = std::filesystem::is_directory(RINGFALL_SOURCE_DATA) ? RINGFALL_SOURCE_DATA : "";
    EXPECT_EQ(Resources::FindDataDir(root / "elsewhere/ringfall"), fallback);
}

class Templates : public ::testing::Test {
protected:
    // Clearing also drops builders that captured a test's local variables by reference, before a
    // later test could run them.
    void TearDown() override { Resources::ClearTemplates(); }
};

TEST_F(Templates, BuiltOnceOnFirstLoadAndKeptOutOfTheWorld) {
    int builds = 0;
    Resources::RegisterTemplate("Platform", [&](GameObject& root) {
        ++builds;
        GameObject::Create("piece", &root);
    });
    // Registering only stores the builder; it runs at the first load.
    EXPECT_EQ(builds, 0);
    GameObject* first = Resources::LoadTemplate("Platform");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Platform"), first);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(first->name, "Platform");
    EXPECT_FALSE(first->inWorld());
    ASSERT_NE(first->FindChild("piece"), nullptr);
    // A child made under the template's root stays out of the world along with it.
    EXPECT_FALSE(first->FindChild("piece")->inWorld());
}

TEST_F(Templates, UnknownSelfReferringAndClearedNamesGiveNull) {
    LogCatcher log;
    EXPECT_EQ(Resources::LoadTemplate("Nothing"), nullptr);
    EXPECT_FALSE(log.Find(LogLevel::Error, {"Nothing"}).empty());

    // The builder asks for its own template while it is being built. The inner load gives null and
    // logs an error instead of recursing without end, and the outer load still succeeds.
    Resources::RegisterTemplate(
        "Loop", [](GameObject& root) { EXPECT_EQ(Resources::LoadTemplate("Loop"), nullptr); });
    EXPECT_NE(Resources::LoadTemplate("Loop"), nullptr);
    EXPECT_FALSE(log.Find(LogLevel::Error, {"Loop", "itself"}).empty());

    Resources::ClearTemplates();
    // Clearing forgets the registration as well as the built object, so Loop is now as unknown as
    // Nothing was.
    EXPECT_EQ(Resources::LoadTemplate("Loop"), nullptr);
}

TEST_F(Templates, BuildersMayUseOtherTemplatesAndBeReplaced) {
    Resources::RegisterTemplate("Piece", [](GameObject& root) { root.tag = "piece"; });
    Resources::RegisterTemplate("Tower", [](GameObject& root) {
        GameObject* piece = Resources::LoadTemplate("Piece");
        ASSERT_NE(piece, nullptr);
        root.tag = "tower of " + piece->tag;
    });
    EXPECT_EQ(Resources::LoadTemplate("Tower")->tag, "tower of piece");

    // Registering a name again drops the object built for it, so the next load runs the new
    // builder. Tower was built from the old piece and is not rebuilt.
    Resources::RegisterTemplate("Piece", [](GameObject& root) { root.tag = "new piece"; });
    EXPECT_EQ(Resources::LoadTemplate("Piece")->tag, "new piece");
    EXPECT_EQ(Resources::LoadTemplate("Tower")->tag, "tower of piece");  // built earlier, kept
}

}  // namespace
