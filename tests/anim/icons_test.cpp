// The drawn icons: every image listed in data/icons/icons.csv exists, loads, has the listed size, is
// not blank, and its nine-slice border leaves a middle to stretch. Catches an icon set that was
// regenerated halfway or a manifest out of step with the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace {

struct Row {
    std::string name;
    int width = 0, height = 0, border[4] = {};
};

std::vector<Row> Manifest() {
    std::ifstream in(std::string(RINGFALL_SOURCE_DATA) + "/icons/icons.csv");
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::stringstream s(line);
        Row r;
        std::string cell;
        std::getline(s, r.name, ',');
        std::vector<int> v;
        while (std::getline(s, cell, ',')) v.push_back(std::stoi(cell));
        if (v.size() != 6) continue;
        r.width = v[0], r.height = v[1];
        for (int i = 0; i < 4; ++i) r.border[i] = v[2 + i];
        rows.push_back(r);
    }
    return rows;
}

TEST(Icons, EveryListedIconLoadsWithItsSizeAndSomethingDrawn) {
    std::vector<Row> rows = Manifest();
    ASSERT_GE(rows.size(), 60u);
    int skins = 0;
    for (const Row& r : rows) {
        if (r.name.rfind("skin_", 0) == 0 && r.name != "skin_locked") ++skins;
        auto tex = engine::Texture::LoadPNG(std::string(RINGFALL_SOURCE_DATA) + "/icons/" + r.name + ".png");
        ASSERT_TRUE(tex) << r.name;
        EXPECT_EQ(tex->width(), r.width) << r.name;
        EXPECT_EQ(tex->height(), r.height) << r.name;
        int opaque = 0;
        const auto& px = tex->pixels();
        for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] > 128;
        EXPECT_GT(opaque, r.width * r.height / 50) << r.name << " is almost empty";
        // Nothing is cut off at the edge of an icon; sliced images run to their edges on purpose.
        if (r.border[0] == 0) {
            int edge = 0;
            for (int i = 0; i < r.width; ++i)
                edge = std::max({edge, int(tex->GetPixel(i, 0).a), int(tex->GetPixel(i, r.height - 1).a),
                                 int(tex->GetPixel(0, i).a), int(tex->GetPixel(r.width - 1, i).a)});
            EXPECT_LT(edge, 40) << r.name << " touches the edge of its image";
        }
        if (r.border[0] > 0) {
            EXPECT_LT(r.border[0] + r.border[2], r.width) << r.name;
            EXPECT_LT(r.border[1] + r.border[3], r.height) << r.name;
        }
    }
    EXPECT_GE(skins, 9) << "a preview for every ball skin";
}

TEST(Icons, SlicedImagesAreFlatAcrossTheirStretchedMiddle) {
    for (const Row& r : Manifest()) {
        if (r.border[0] == 0) continue;
        auto tex = engine::Texture::LoadPNG(std::string(RINGFALL_SOURCE_DATA) + "/icons/" + r.name + ".png");
        ASSERT_TRUE(tex) << r.name;
        // Along every row, the columns between the left and right borders are one colour.
        for (int y = 0; y < r.height; ++y) {
            glm::u8vec4 first = tex->GetPixel(r.border[0], y);
            for (int x = r.border[0]; x < r.width - r.border[2]; ++x) {
                glm::u8vec4 p = tex->GetPixel(x, y);
                ASSERT_LE(std::abs(int(p.a) - int(first.a)) + std::abs(int(p.r) - int(first.r)), 2)
                    << r.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
