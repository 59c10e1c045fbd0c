// The shader programs kept between runs: a binary comes back only for the key it was kept under and
// only whole, a new one replaces the old without leaving pieces, and a folder that cannot be used
// keeps nothing without failing the game.
#include "platform/render/program_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ringfall-programs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ProgramCache::SetFolder(root_ + "/cache/programs");  // made by the first save
    }
    void TearDown() override {
        ProgramCache::SetFolder({});
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string File(const char* name) const { return ProgramCache::Folder() + "/" + name + ".bin"; }
    std::string Read(const char* name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const char* name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string root_;
    const ProgramCache::Binary lit_{0x8740, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
};

TEST_F(ProgramCacheTest, ABinaryComesBackForItsKeyAndReplacesTheOldOne) {
    EXPECT_FALSE(ProgramCache::Load("lit", "llvmpipe\nsources")) << "nothing kept yet";
    ASSERT_TRUE(ProgramCache::Save("lit", "llvmpipe\nsources", lit_));
    auto back = ProgramCache::Load("lit", "llvmpipe\nsources");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, lit_.format);
    EXPECT_EQ(back->bytes, lit_.bytes);
    EXPECT_FALSE(ProgramCache::Load("lit", "llvmpipe\nother sources")) << "made from other sources";
    EXPECT_FALSE(ProgramCache::Load("lit", "a graphics card\nsources")) << "made by another driver";
    EXPECT_FALSE(ProgramCache::Load("unlit", "llvmpipe\nsources"));

    const ProgramCache::Binary newer{0x8741, std::vector<uint8_t>(5000, 7)};
    ASSERT_TRUE(ProgramCache::Save("lit", "llvmpipe\nnew sources", newer));
    EXPECT_FALSE(ProgramCache::Load("lit", "llvmpipe\nsources"));
    back = ProgramCache::Load("lit", "llvmpipe\nnew sources");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bytes, newer.bytes);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(ProgramCache::Folder())) ++files;
    EXPECT_EQ(files, 1u) << "the file written beside the old one is gone";
}

TEST_F(ProgramCacheTest, AFileThatIsNotWholeIsNotHandedToTheDriver) {
    ASSERT_TRUE(ProgramCache::Save("lit", "key", lit_));
    const std::string good = Read("lit");
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
    };
    const Damage cases[] = {
        {"cut short in the bytes", [](std::string f) { return f.substr(0, f.size() - 1); }},
        {"cut short in the header", [](std::string f) { return f.substr(0, 12); }},
        {"empty", [](std::string) { return std::string(); }},
        {"a byte changed", [](std::string f) { return f.replace(f.size() - 3, 1, 1, char(f[f.size() - 3] ^ 0x10)); }},
        {"a byte more", [](std::string f) { return f + "x"; }},
        {"another layout", [](std::string f) { return f.replace(7, 1, 1, '9'); }},
        // The low byte of the size: more bytes than the file holds.
        {"a size past the bytes", [](std::string f) { return f.replace(20, 1, 1, char(0x7f)); }},
    };
    for (const Damage& d : cases) {
        Write("lit", d.apply(good));
        EXPECT_FALSE(ProgramCache::Load("lit", "key")) << d.what;
    }
    Write("lit", good);
    EXPECT_TRUE(ProgramCache::Load("lit", "key"));
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeUsedKeepsNothing) {
    std::ofstream(root_ + "/file") << "not a folder";
    ProgramCache::SetFolder(root_ + "/file/programs");
    EXPECT_FALSE(ProgramCache::Save("lit", "key", lit_));
    EXPECT_FALSE(ProgramCache::Load("lit", "key"));
    ProgramCache::SetFolder({});  // no home folder
    EXPECT_FALSE(ProgramCache::Save("lit", "key", lit_));
    EXPECT_FALSE(ProgramCache::Load("lit", "key"));
}

}  // namespace
