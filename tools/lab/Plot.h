// The lab's difficulty plot: platforms, hazard segments per platform and deaths per win against the
// level number, rest and challenge levels marked; drawn by our own small rasteriser into a PNG and
// written out as an SVG with the same panels.
#pragma once

#include <string>
#include <vector>

#include "lab/LabReport.h"

namespace lab {

// Plots the levels (hell stages are left out). False when a file could not be written.
bool WritePlots(const std::vector<LevelRecord>& records, const std::string& pngPath, const std::string& svgPath);

}  // namespace lab
