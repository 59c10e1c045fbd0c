// The leaderboard kept on this device: the ten best runs (score, the level the run reached, the day),
// saved under "localScores", and the box of the menu's leaderboard button that lists them. A run
// that goes on after a revive or across levels keeps one entry, raised as its score grows.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct ScoreEntry {
    long long score = 0;
    int level = 0;      // the level the run was on, from 1
    std::string day;    // yyyy-MM-dd
    int session = 0;    // which run: the game counts its restarts
    bool operator==(const ScoreEntry&) const = default;
};

namespace LocalScores {
inline constexpr const char* kKey = "localScores";
inline constexpr size_t kKept = 10;
// Best first; an unreadable entry is skipped.
std::vector<ScoreEntry> Load();
// Enters a run's score (today's date), or raises the entry the same run already has.
void Record(long long score, int level, int session);
}  // namespace LocalScores

class LeaderboardBox : public engine::Component {
    ENGINE_COMPONENT(LeaderboardBox)
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> rank, score, level, day;
    };
    std::vector<Row> rows;                 // kKept of them, top to bottom
    engine::Ref<engine::GameObject> empty;  // "no scores yet"

    // Fills the rows from the store and shows the box.
    void Open();
    void Close();
};

}  // namespace game
