/*
 * Draws three line charts stacked in one image and sends each shape to two outputs in step: an RGB
 * pixel buffer and a growing SVG string. WritePlots filters and sorts the records, fixes the
 * horizontal scale for the whole picture, then gives each panel its own vertical scale through
 * NiceTop and paints from back to front. Canvas turns lines, boxes and text into pixels, building
 * them all on Put. Both outputs use the same pixel coordinates, so a layout change has to be made
 * in the png call and in the SVG text beside it. Files are written at the very end.
 */
#include "lab/Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>

#include <stb_image_write.h>

namespace lab {
namespace {

constexpr int kWidth = 1400, kHeight = 980;
constexpr int kLeft = 90, kRight = 30, kTop = 50, kPanelGap = 60;
constexpr int kPanels = 3;
// The 60 taken off keeps room under the last panel for its tick labels and the LEVEL caption. With
// these sizes: (980 - 50 - 60 - 120) / 3 = 250, so panels start at y 50, 360 and 670 and the last
// ends at 920.
constexpr int kPanelHeight = (kHeight - kTop - 60 - kPanelGap * (kPanels - 1)) / kPanels;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kPaper{250, 248, 243}, kInk{40, 40, 48}, kGrid{222, 218, 210}, kRest{70, 170, 90}, kChallenge{210, 50, 60},
    kDig{60, 110, 210};
// Indexed by panel number, as are kTitles and the values array in WritePlots; the three must stay
// in the same order.
const Rgb kSeries[kPanels] = {{60, 90, 160}, {200, 110, 30}, {130, 60, 150}};
const char* const kTitles[kPanels] = {"PLATFORMS", "HAZARD SEGMENTS PER PLATFORM", "DEATHS PER WIN"};

// A 3x5 pixel font, rows top to bottom, for the PNG's labels.
const char* Glyph(char c) {
    // Each string holds 15 cells, read as row * 3 + column. There are no lower-case cases, so Text
    // upper-cases first; a space or an unlisted character comes out blank but still takes up its
    // width.
    switch (c) {
        case 'A': return "010101111101101"; case 'B': return "110101110101110"; case 'C': return "011100100100011";
        case 'D': return "110101101101110"; case 'E': return "111100110100111"; case 'F': return "111100110100100";
        case 'G': return "011100101101011"; case 'H': return "101101111101101"; case 'I': return "111010010010111";
        case 'J': return "001001001101010"; case 'K': return "101101110101101"; case 'L': return "100100100100111";
        case 'M': return "101111111101101"; case 'N': return "110101101101101"; case 'O': return "010101101101010";
        case 'P': return "110101110100100"; case 'Q': return "010101101110011"; case 'R': return "110101110101101";
        case 'S': return "011100010001110"; case 'T': return "111010010010010"; case 'U': return "101101101101111";
        case 'V': return "101101101101010"; case 'W': return "101101111111101"; case 'X': return "101101010101101";
        case 'Y': return "101101010010010"; case 'Z': return "111001010100111"; case '0': return "111101101101111";
        case '1': return "010110010010111"; case '2': return "110001010100111"; case '3': return "110001010001110";
        case '4': return "101101111001001"; case '5': return "111100110001110"; case '6': return "011100111101111";
        case '7': return "111001010010010"; case '8': return "111101111101111"; case '9': return "111101111001110";
        case '.': return "000000000000010"; case '-': return "000000111000000"; case '/': return "001001010100100";
        case '(': return "010100100100010"; case ')': return "010001001001010";
        default: return "000000000000000";
    }
}

class Canvas {
public:
    Canvas() : pixels_(size_t(kWidth) * kHeight * 3) { Fill(0, 0, kWidth, kHeight, kPaper); }
    void Put(int x, int y, Rgb c) {
        // Clipping happens here for every shape, since Fill, Line and Text all end in Put; callers
        // may pass coordinates that run off the edge.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        uint8_t* p = &pixels_[(size_t(y) * kWidth + size_t(x)) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void Fill(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
    void Line(float x0, float y0, float x1, float y1, Rgb c, int thickness = 2) {
        // One step per pixel along the longer axis leaves no gaps. The minimum of 1 keeps a
        // zero-length line from dividing by zero below and still draws its dot.
        const int steps = std::max(1, int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
        for (int s = 0; s <= steps; ++s) {
            const float t = float(s) / float(steps);
            // The square brush is shifted back by half its size to centre it: by 1 for thickness
            // 2, by 0 for thickness 1.
            Fill(int(x0 + (x1 - x0) * t) - thickness / 2, int(y0 + (y1 - y0) * t) - thickness / 2, thickness, thickness, c);
        }
    }
    void Text(int x, int y, const std::string& text, Rgb c, int scale = 2) {
        for (char ch : text) {
            // The cast matters because toupper is undefined for negative values, which a plain
            // char can hold.
            const char* g = Glyph(char(std::toupper(static_cast<unsigned char>(ch))));
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g[row * 3 + col] == '1') Fill(x + col * scale, y + row * scale, scale, scale, c);
            // Three columns plus one blank one, so a character is 8 pixels wide at scale 2. The
            // axis labels in WritePlots rely on that number to align right.
            x += 4 * scale;
        }
    }
    bool WritePng(const std::string& path) const {
        std::string png;
        // The encoder may deliver its output in several pieces, so each is appended. The lambda
        // captures nothing, as it must convert to a plain function pointer; the string arrives
        // through ctx.
        auto append = [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
        };
        // The image is encoded in memory before the file is opened, so a failed encoding leaves an
        // existing file untouched.
        if (!stbi_write_png_to_func(append, &png, kWidth, kHeight, 3, pixels_.data(), kWidth * 3) || png.empty())
            return false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(png.data(), std::streamsize(png.size()));
        return bool(out);
    }

private:
    // Rows from the top down, three bytes per pixel and no padding, which is why the stride given
    // to the PNG encoder is kWidth * 3.
    std::vector<uint8_t> pixels_;
};

std::string Label(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, v == std::floor(v) ? "%.0f" : "%.2f", v);
    std::string text = buffer;
    // Zeros are stripped only behind a decimal point, or 50 would turn into 5. So 12.5 goes from
    // "12.50" to "12.5", and 0.001 from "0.00" to "0".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// A round top for an axis: 1, 2 or 5 times a power of ten, at least the largest value.
double NiceTop(double v) {
    // Gives an all-zero panel a usable scale: log10 has no finite value at 0, and the result is
    // later a divisor.
    if (v <= 0) return 1.0;
    // The power of ten at or below v. For 37 it is 10; 10 and 20 are too small, so the top becomes
    // 50.
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= v) return m * p;
    return 10.0 * p;
}

// Vertical placement of one chart: the pixel row of its upper edge and the value drawn there.
struct Panel {
    int top;
    double yMax;
};

}  // namespace

bool WritePlots(const std::vector<LevelRecord>& all, const std::string& pngPath, const std::string& svgPath) {
    std::vector<LevelRecord> levels;
    for (const LevelRecord& r : all)
        if (r.hell == 0) levels.push_back(r);
    std::sort(levels.begin(), levels.end(), [](const LevelRecord& a, const LevelRecord& b) { return a.level < b.level; });
    // With no normal levels nothing is written, and the front and back calls below would be
    // invalid on an empty vector.
    if (levels.empty()) return false;
    // A single level would make the range zero and xOf divide by it, so the range is widened to at
    // least one: level 5 alone is plotted as 5-6.
    const int first = levels.front().level, last = std::max(levels.back().level, first + 1);
    const std::function<double(const LevelRecord&)> values[kPanels] = {
        [](const LevelRecord& r) { return double(r.platforms); },
        [](const LevelRecord& r) { return r.hazardDensity(); },
        [](const LevelRecord& r) { return r.deathsPerWin(); },
    };
    const float plotW = float(kWidth - kLeft - kRight);
    // The first level lands on x 90 and the last on 1370, the ends of the axis. Spacing follows
    // the level number, so a gap in the records stays visible as a wider step.
    auto xOf = [&](int level) { return float(kLeft) + plotW * float(level - first) / float(last - first); };

    Canvas png;
    // The background colour is kPaper spelled out by hand; change both together.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
                      std::to_string(kHeight) + "\" font-family=\"sans-serif\" font-size=\"13\">\n" +
                      "<rect width=\"100%\" height=\"100%\" fill=\"rgb(250,248,243)\"/>\n";
    auto rgb = [](Rgb c) { return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")"; };
    const std::string heading = "RINGFALL LEVELS " + std::to_string(first) + "-" + std::to_string(last);
    png.Text(kLeft, 14, heading, kInk, 3);
    png.Text(kWidth - 520, 18, "REST", kRest);
    png.Text(kWidth - 440, 18, "CHALLENGE", kChallenge);
    png.Text(kWidth - 320, 18, "DIG", kDig);
    // SVG places text by its baseline and Canvas by its top edge, hence y 30 here against 14 and
    // 18 above.
    svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"30\" font-size=\"20\">Ringfall levels " + std::to_string(first) + "-" +
           std::to_string(last) + "</text>\n";
    svg += "<text x=\"" + std::to_string(kWidth - 520) + "\" y=\"30\" fill=\"" + rgb(kRest) + "\">rest</text><text x=\"" +
           std::to_string(kWidth - 440) + "\" y=\"30\" fill=\"" + rgb(kChallenge) + "\">challenge</text><text x=\"" +
           std::to_string(kWidth - 320) + "\" y=\"30\" fill=\"" + rgb(kDig) + "\">dig</text>\n";

    for (int p = 0; p < kPanels; ++p) {
        Panel panel{kTop + p * (kPanelHeight + kPanelGap), 0.0};
        for (const LevelRecord& r : levels) panel.yMax = std::max(panel.yMax, values[p](r));
        panel.yMax = NiceTop(panel.yMax);
        // Pixel rows grow downwards, so values are subtracted from the bottom edge. In the first
        // panel with yMax 50, a value of 25 gives 300 - 125 = 175.
        auto yOf = [&](double v) { return float(panel.top + kPanelHeight) - float(kPanelHeight) * float(v / panel.yMax); };
        const int bottom = panel.top + kPanelHeight;

        // Grid, axis labels, the level kinds as bands behind the series.
        for (int g = 0; g <= 4; ++g) {
            const double v = panel.yMax * g / 4.0;
            png.Line(float(kLeft), yOf(v), float(kWidth - kRight), yOf(v), kGrid, 1);
            // Moves left by the label's full width so that it ends beside the axis; the 5 is half
            // the glyph height at scale 2.
            png.Text(kLeft - 10 - 8 * int(Label(v).size()), int(yOf(v)) - 5, Label(v), kInk);
            svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kWidth - kRight) + "\" y1=\"" +
                   std::to_string(yOf(v)) + "\" y2=\"" + std::to_string(yOf(v)) + "\" stroke=\"" + rgb(kGrid) + "\"/>\n";
            svg += "<text x=\"" + std::to_string(kLeft - 8) + "\" y=\"" + std::to_string(yOf(v) + 4) + "\" text-anchor=\"end\">" +
                   Label(v) + "</text>\n";
        }
        // Rounds the first level up to a multiple of 25: 1 gives 25, 25 stays 25, 26 gives 50.
        for (int l = (first + 24) / 25 * 25; l <= last; l += 25) {
            png.Text(int(xOf(l)) - 8, bottom + 8, std::to_string(l), kInk);
            svg += "<text x=\"" + std::to_string(xOf(l)) + "\" y=\"" + std::to_string(bottom + 18) +
                   "\" text-anchor=\"middle\">" + std::to_string(l) + "</text>\n";
        }
        for (const LevelRecord& r : levels) {
            const bool rest = r.note == "rest", challenge = r.note == "challenge", dig = r.note == "dig";
            // The note has to match exactly; any other text, such as "setpiece:spiral", leaves no
            // mark.
            if (!rest && !challenge && !dig) continue;
            const Rgb c = rest ? kRest : challenge ? kChallenge : kDig;
            png.Fill(int(xOf(r.level)) - 1, bottom - 8, 3, 8, c);
            svg += "<rect x=\"" + std::to_string(xOf(r.level) - 1.5f) + "\" y=\"" + std::to_string(bottom - 8) +
                   "\" width=\"3\" height=\"8\" fill=\"" + rgb(c) + "\"/>\n";
        }
        png.Line(float(kLeft), float(bottom), float(kWidth - kRight), float(bottom), kInk, 1);
        png.Line(float(kLeft), float(panel.top), float(kLeft), float(bottom), kInk, 1);
        png.Text(kLeft + 8, panel.top - 16, kTitles[p], kSeries[p]);
        // The points attribute is left open here and filled by the loop below, then closed after
        // it. Until then no other SVG element can be appended, and the squares for unwon levels go
        // to the PNG alone.
        svg += "<text x=\"" + std::to_string(kLeft + 8) + "\" y=\"" + std::to_string(panel.top - 6) + "\" fill=\"" +
               rgb(kSeries[p]) + "\">" + kTitles[p] + "</text>\n<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"" +
               rgb(kSeries[p]) + "\" points=\"";
        for (size_t i = 0; i < levels.size(); ++i) {
            const float x = xOf(levels[i].level), y = yOf(values[p](levels[i]));
            // The first point has no predecessor. Missing levels are bridged by a straight
            // segment.
            if (i) png.Line(xOf(levels[i - 1].level), yOf(values[p](levels[i - 1])), x, y, kSeries[p]);
            svg += std::to_string(x) + "," + std::to_string(y) + " ";
            // Unwon levels stand out on the deaths panel.
            if (p == kPanels - 1 && !levels[i].won()) png.Fill(int(x) - 4, int(y) - 4, 9, 9, kChallenge);
        }
        svg += "\"/>\n";
    }
    png.Text(kWidth / 2 - 20, kHeight - 22, "LEVEL", kInk);
    svg += "<text x=\"" + std::to_string(kWidth / 2) + "\" y=\"" + std::to_string(kHeight - 12) +
           "\" text-anchor=\"middle\">level</text>\n</svg>\n";

    std::ofstream out(svgPath, std::ios::binary | std::ios::trunc);
    out << svg;
    // The PNG is attempted even when the SVG failed, so a false result can still leave one of the
    // two files written.
    return png.WritePng(pngPath) && bool(out);
}

}  // namespace lab
