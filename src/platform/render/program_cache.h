// Linked shader programs kept on disk from one run to the next where the driver hands them out (GL ES
// 3.0 program binaries): a later start loads each program in a fraction of a millisecond instead of
// compiling it, and the driver's compiler never runs or takes its memory. Only files here, no GL: the
// renderer gives and takes the driver's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ProgramCache {

struct Binary {
    uint32_t format = 0;  // the driver's name for its binary format
    std::vector<uint8_t> bytes;
};

// The folder the programs are kept in: UserFolders::Cache()/programs unless set (tests); empty for
// none, when nothing is loaded or kept.
void SetFolder(std::string folder);
const std::string& Folder();

// The binary kept under name (a file name: letters, digits, '-', '_') if it was made from the same
// key, the driver's name and the program's sources, and reads back whole. Absent otherwise.
std::optional<Binary> Load(std::string_view name, std::string_view key);
// Keeps the binary under name for that key, replacing what was there. A file being written never
// stands in for the old one until it is whole. False (and a log line) when it cannot be written.
bool Save(std::string_view name, std::string_view key, const Binary& binary);

}  // namespace engine::ProgramCache
