/*
 * Reads a built tower into a plain LevelDescription, then counts in it or writes it as JSON.
 * Describe takes the level's numbers from the static fields of game::Base, and the platforms,
 * segments and pickups from the live objects, using object names for the pools and tags for the
 * finish and the pickups. The result holds copies, so counting and ToJson no longer need the
 * tower.
 */
#include "lab/LevelDescription.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bot/Bot.h"
#include "config/CSV.h"
#include "platform/core/game_object.h"
#include "screens/ChangeThemes.h"
#include "tower/Base.h"

namespace lab {
namespace {

// fmod keeps the sign of its input, so negative angles need the extra turn: -30 becomes 330 and
// 725 becomes 5. A full 360 becomes 0, so an arc that reaches or crosses zero can have an end
// smaller than its start.
float Degrees360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(v));
    return buffer;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // A quote or backslash gets a backslash in front; other characters are copied as they are.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Pool and index from the copy's name: the template's own, "tower/<pool>/<index>".
void PoolOf(const engine::GameObject& platform, PlatformInfo& info) {
    const std::string& name = platform.name;
    // This name has no index part, so it must be tested before the general rule, which would call
    // it first. templateIndex keeps its -1 for both finish and first.
    if (name == "tower/finish") {
        info.pool = "finish";
        return;
    }
    const size_t slash = name.rfind('/');
    // The prefix is 6 characters long, so a last slash before position 6 is the prefix's own and
    // no pool name follows it.
    if (name.rfind("tower/", 0) != 0 || slash == std::string::npos || slash < 6) {
        info.pool = "first";
        return;
    }
    // For tower/hard/12 the last slash is at 10, so the pool is the 4 characters from 6, hard, and
    // the index is 12.
    info.pool = name.substr(6, slash - 6);
    info.templateIndex = std::atoi(name.c_str() + slash + 1);
}

}  // namespace

// Counts segments, not degrees: a wide hazard adds 1 just as a narrow one does.
int LevelDescription::HazardSegments() const {
    int n = 0;
    for (const PlatformInfo& p : platforms)
        for (const SegmentInfo& s : p.segments) n += s.kind == "hazard";
    return n;
}

int LevelDescription::PickupsOfKind(const std::string& kind) const {
    int n = 0;
    for (const PickupInfo& p : pickups) n += p.kind == kind;
    return n;
}

LevelDescription Describe(const game::Base& base) {
    LevelDescription d;
    // currentLevel counts from 0, the description from 1.
    d.level = game::Base::currentLevel + 1;
    d.hell = game::Base::GameMode;
    d.gametype = game::Base::gametype;
    d.color = game::Base::currentColor;
    // Without a theme the type stays -1 and the name empty.
    if (const game::Theme* theme = game::ChangeThemes::m_chooseTheme()) {
        d.themeType = int(theme->m_ThemeType);
        d.themeName = theme->gameObject()->name;
    }
    // A hell stage's number is its row. Levels repeat the table after 300: currentLevel 299 reads
    // row 300, and 300 reads row 1 again.
    if (base.currentdata) {
        // The third field of the row's "boost" text, as the build reads it.
        const int row = d.hell != 0 ? d.hell : game::Base::currentLevel % 300 + 1;
        const std::string text(base.currentdata->getString(row, "boost"));
        // In 3#5#2 the second mark is at 3, so the count is 2. With fewer than two marks
        // boostItems stays 0.
        const size_t first = text.find('#');
        const size_t second = first == std::string::npos ? first : text.find('#', first + 1);
        if (second != std::string::npos) d.boostItems = std::atoi(text.c_str() + second + 1);
    }
    const glm::vec3 axis = base.transform().position();
    for (size_t i = 0; i < base.platforms.size(); ++i) {
        const engine::GameObject* platform = base.platforms[i].get();
        PlatformInfo info;
        // An empty slot still gets an entry, because PickupInfo::platform holds the index in
        // base.platforms and must fit this list too.
        if (!platform) {
            d.platforms.push_back(info);
            continue;
        }
        PoolOf(*platform, info);
        info.turn = platform->transform().localEulerAngles().y;
        info.height = platform->transform().position().y;
        const bool finish = platform->CompareTag("Finish");
        if (finish) {
            // Written directly, since Degrees360 would turn the 360 into 0.
            info.segments.push_back({"finish", 0.0f, 360.0f});
        } else {
            for (const bot::Arc& arc : bot::PlatformArcs(*platform))
                info.segments.push_back({arc.kind == bot::Arc::Hazard ? "hazard" : "safe", Degrees360(arc.start), Degrees360(arc.end)});
        }
        for (const auto& child : platform->children()) {
            // The same choice as in WatchPickups: direct children that are active and carry a
            // pickup tag.
            if (!child->activeSelf()) continue;
            if (!child->CompareTag("boost") && !child->CompareTag("flash") && !child->CompareTag("pumpin")) continue;
            const glm::vec3 p = child->transform().position() - axis;
            // Angle and radius are taken around the tower's axis, leaving height out: an offset of
            // x 0, z -2 gives -90, stored as 270, with radius 2. The height stays a world
            // position.
            d.pickups.push_back({child->tag, int(i), Degrees360(glm::degrees(std::atan2(p.z, p.x))),
                                 std::sqrt(p.x * p.x + p.z * p.z), child->transform().position().y});
        }
        d.platforms.push_back(std::move(info));
    }
    return d;
}

std::string ToJson(const LevelDescription& d) {
    std::string out = "{\"level\":" + std::to_string(d.level) + ",\"hell\":" + std::to_string(d.hell) +
                      ",\"gametype\":" + std::to_string(d.gametype) + ",\"color\":" + std::to_string(d.color) +
                      ",\"theme\":{\"type\":" + std::to_string(d.themeType) + ",\"name\":" + Quoted(d.themeName) +
                      "},\"boostItems\":" + std::to_string(d.boostItems) + ",\"platforms\":[";
    for (size_t i = 0; i < d.platforms.size(); ++i) {
        const PlatformInfo& p = d.platforms[i];
        if (i) out += ',';
        out += "{\"pool\":" + Quoted(p.pool) + ",\"template\":" + std::to_string(p.templateIndex) +
               ",\"turn\":" + Number(p.turn) + ",\"height\":" + Number(p.height) + ",\"segments\":[";
        for (size_t k = 0; k < p.segments.size(); ++k) {
            const SegmentInfo& s = p.segments[k];
            if (k) out += ',';
            out += "{\"kind\":" + Quoted(s.kind) + ",\"from\":" + Number(s.from) + ",\"to\":" + Number(s.to) + "}";
        }
        out += "]}";
    }
    // Splits the one pickup list in two: boosts, and flash and pumpin together as stagePickups.
    // Both keep the platform index.
    auto pickups = [&](bool boosts) {
        std::string list = "[";
        // A flag rather than the loop index decides on the comma, because skipped pickups may come
        // before the first one written.
        bool first = true;
        for (const PickupInfo& p : d.pickups) {
            if ((p.kind == "boost") != boosts) continue;
            if (!first) list += ',';
            first = false;
            list += "{\"kind\":" + Quoted(p.kind) + ",\"platform\":" + std::to_string(p.platform) +
                    ",\"angle\":" + Number(p.angle) + ",\"radius\":" + Number(p.radius) + ",\"height\":" + Number(p.height) + "}";
        }
        return list + "]";
    };
    out += "],\"boosts\":" + pickups(true) + ",\"stagePickups\":" + pickups(false) + "}";
    return out;
}

}  // namespace lab
