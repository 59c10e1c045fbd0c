// A built level as data: per platform its template pool and index, turn, height and segments, and
// the level's pickups, theme, colour and type. `ringfall --describe-level` prints it as JSON; the
// level lab counts platforms, hazards and pickups from it.
#pragma once

#include <string>
#include <vector>

namespace game {
class Base;
}

namespace lab {

struct SegmentInfo {
    std::string kind;  // "safe", "hazard" or "finish"
    float from = 0.0f, to = 0.0f;  // degrees counter-clockwise seen from above, as built
};

struct PlatformInfo {
    std::string pool;   // begin, easy, mid, hard, harder, hell, finish; "first" for the start platform
    int templateIndex = -1;
    float turn = 0.0f;  // yaw against the tower, degrees
    float height = 0.0f;
    std::vector<SegmentInfo> segments;
};

struct PickupInfo {
    std::string kind;  // "boost", "flash" or "pumpin"
    int platform = 0;  // index into platforms
    float angle = 0.0f;  // degrees, as built
    float radius = 0.0f;
    float height = 0.0f;
};

struct LevelDescription {
    int level = 0;  // 1 = the first
    int hell = 0;   // hell stage, 0 in normal play
    int gametype = 0;
    int color = 0;
    int themeType = -1;
    std::string themeName;
    int boostItems = 0;  // boosts the level row asks for; the other boosts are the stage's own
    std::vector<PlatformInfo> platforms;
    std::vector<PickupInfo> pickups;

    int HazardSegments() const;
    int PickupsOfKind(const std::string& kind) const;
};

// The tower as it stands now; call it right after the build, before the tower turns.
LevelDescription Describe(const game::Base& base);
std::string ToJson(const LevelDescription& level);

}  // namespace lab
