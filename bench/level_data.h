// A data folder for benchmarks whose every level has the same number of platforms: the shipped data
// with its level table replaced, spread over grades 1 to 6.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bench {

inline std::string LevelData(int platforms) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("ringfall_bench_levels_" + std::to_string(platforms) + "_" + std::to_string(::getpid()));
    if (fs::exists(dir / "GradeSet.csv")) return dir.string();
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(RINGFALL_SOURCE_DATA))
        if (entry.path().filename() != "GradeSet.csv" && !fs::exists(dir / entry.path().filename()))
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    std::ofstream out(dir / "GradeSet.csv", std::ios::binary);
    out << "id,type,color,degree1,degree2,degree3,degree4,degree5,degree6,degree7,degree8,degree9,degree10,"
           "manual,boost,flash,coin,diamond,crown,pumpin,name,desc,note\n";
    for (int id = 1; id <= 300; ++id) {
        out << id << ",0,0";
        for (int grade = 1; grade <= 10; ++grade)
            out << ',' << (grade > 6 ? 0 : platforms / 6 + (grade == 1 ? platforms % 6 : 0));
        out << ",,0#0#0,0#0#0,0#0#0,0#0#0,0#0#0,0#0#0,,,\n";
    }
    return dir.string();
}

// Removes the folders LevelData made (at the end of a benchmark program).
inline void RemoveLevelData() {
    namespace fs = std::filesystem;
    const std::string mine = "_" + std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ringfall_bench_levels_", 0) == 0 && name.size() > mine.size() &&
            name.compare(name.size() - mine.size(), mine.size(), mine) == 0) {
            std::error_code ec;
            fs::remove_all(entry.path(), ec);
        }
    }
}

}  // namespace bench
