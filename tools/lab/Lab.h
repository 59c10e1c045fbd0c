// The level lab, `ringfall lab ...`: the bot plays a range of levels (and the hell stages) headless
// in one process per core, shows a progress bar, and writes a CSV, JSON lines and a difficulty plot
// (PNG and SVG). It exits with 1 when a level was not won or a placed pickup was not taken.
#pragma once

#include <string>
#include <vector>

namespace lab {

// args: what follows "lab" on the command line. Returns the exit code.
int RunLab(const std::vector<std::string>& args, const std::string& executablePath);

// `ringfall --describe-level N [--hell K] [--seed S]`: prints the level as the game builds it.
int DescribeLevel(int level, int hell, unsigned long long seed, const std::string& executablePath);

}  // namespace lab
