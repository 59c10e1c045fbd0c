// Writes the level tables data/GradeSet.csv (the 300 normal levels) and data/GradeSetHell.csv (the
// hell stages). The difficulty curve, the rests, the challenge and dig levels and the hand-made
// layouts are decided here; edit this program and run it rather than editing the tables by hand.
//   levelgen [--check] [data folder]     (default: the source tree's data folder)
// --check compares instead of writing and exits 1 when a table differs from what would be written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- the level sequence ---------------------------------------------------------------------------
//
// Levels are numbered from 1 as the player sees them (row n of GradeSet.csv is level n, profile
// index n - 1). They come in blocks of five: four levels that each push a little harder, then a
// rest level that is short and easy. The rest levels are also the ones the game puts pumpkins on
// (every fifth level), so the breather pays out. Every 25th level is a dig level instead of a rest:
// hazards end it as a win and every smashed platform counts as depth for the dig skins.
//
// From level 18 on, every level ending in 8 is a challenge level (type 1): shorter, harder, no boost,
// its own boss look. Levels 12, 27, 42, ... (every 15th from 12) are hand-made set pieces: a fixed
// layout that teaches one rhythm (a spiral, a zigzag, a staircase ...).
//
// The game lengthens levels beyond level 51 by itself (up to 50 more platforms of grade 4 and, from
// 151, up to 30 of grade 5), so the table's own platform counts level off at about 28 by level 100
// and then shrink a little as the game's extras grow.

enum class Kind { Tutorial, Normal, Rest, Challenge, Dig, SetPiece };

Kind KindOf(int n) {
    if (n <= 3) return Kind::Tutorial;
    if (n % 25 == 0) return Kind::Dig;
    if (n % 5 == 0) return Kind::Rest;
    if (n >= 18 && n % 10 == 8) return Kind::Challenge;
    if (n % 15 == 12) return Kind::SetPiece;
    return Kind::Normal;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Tutorial: return "tutorial";
        case Kind::Normal: return "normal";
        case Kind::Rest: return "rest";
        case Kind::Challenge: return "challenge";
        case Kind::Dig: return "dig";
        case Kind::SetPiece: return "setpiece";
    }
    return "";
}

// The long curve: 0 at the start, about 0.43 at level 50, 0.67 at 100, 0.96 at 300.
double Base(int n) { return 1.0 - std::exp(-n / 90.0); }

// Intensity: 0 means every platform from the easiest pool, 1 means centred on the hell pool.
double Intensity(int n, Kind kind) {
    int phase = (n - 1) % 5;  // 0..3 push, 4 is the rest slot
    switch (kind) {
        case Kind::Rest: return std::max(0.0, Base(n) - 0.15);
        case Kind::Challenge: return Base(n) + 0.25;
        case Kind::Dig: return Base(n) * 0.8;
        // The push inside a block grows in over the first twenty levels, so that the first
        // levels after the tutorial do not jump.
        default: return Base(n) + 0.05 * phase * std::min(1.0, n / 20.0);
    }
}

int PlatformCount(int n, Kind kind) {
    int phase = (n - 1) % 5;
    // Rises to about 28 by level 100, then gives way to the game's own extras: 8 fewer by level 300.
    double shrink = 8.0 * std::clamp((n - 100) / 200.0, 0.0, 1.0);
    int normal = static_cast<int>(std::lround(12 + 16 * (1.0 - std::exp(-n / 45.0)) - shrink)) + std::min(phase, 3);
    switch (kind) {
        case Kind::Tutorial: return 6 + 2 * n;  // 8, 10, 12
        case Kind::Rest: return normal - 5;
        case Kind::Challenge: return normal - 4;
        case Kind::Dig: return 40;  // long on purpose: the level ends at the first hazard touched
        default: return normal;
    }
}

// Spreads total platforms over grades 1 to 6 around a centre grade that follows the intensity,
// largest remainders first so that the counts add up exactly.
std::array<int, 11> SpreadGrades(int total, double x) {
    std::array<int, 11> grades{};
    double centre = 1.0 + 5.0 * x;
    double sigma = 0.9 + 0.4 * x;
    std::array<double, 7> weight{};
    double sum = 0;
    for (int k = 1; k <= 6; ++k) {
        weight[k] = std::exp(-(k - centre) * (k - centre) / (2 * sigma * sigma));
        sum += weight[k];
    }
    std::vector<std::pair<double, int>> remainders;
    int given = 0;
    for (int k = 1; k <= 6; ++k) {
        double share = total * weight[k] / sum;
        grades[k] = static_cast<int>(share);
        given += grades[k];
        remainders.push_back({share - grades[k], k});
    }
    std::stable_sort(remainders.begin(), remainders.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = 0; given < total; ++i, ++given) grades[remainders[i % remainders.size()].second]++;
    return grades;
}

std::array<int, 11> Grades(int n, Kind kind) {
    int total = PlatformCount(n, kind);
    double x = Intensity(n, kind);
    if (kind == Kind::Tutorial) {
        std::array<int, 11> g{};
        g[1] = total - (n - 1) * 2;
        g[2] = (n - 1) * 2;
        return g;
    }
    // Two easy platforms first so that every level opens with a moment to find the rhythm; a
    // challenge level gets one.
    int warmUp = kind == Kind::Challenge ? 1 : 2;
    std::array<int, 11> g = SpreadGrades(total - warmUp, x);
    g[1] += warmUp;
    // Hard levels end on two platforms of the hard pool after the hell ones (grade 7 is built
    // last): a breath before the finish. Challenge levels end hard.
    if (x >= 0.5 && kind != Kind::Challenge) {
        for (int moved = 0, k = 6; moved < 2 && k >= 4; --k) {
            while (moved < 2 && g[k] > 0) {
                --g[k];
                ++g[7];
                ++moved;
            }
        }
    }
    return g;
}

int Boosts(int n, Kind kind, int total) {
    if (n < 10) return 0;
    switch (kind) {
        case Kind::Challenge:
        case Kind::SetPiece: return 0;
        case Kind::Rest: return 1;
        case Kind::Dig: return 2;
        default: return (total >= 20 ? 1 : 0) + (n >= 150 ? 1 : 0);
    }
}

// Palette of the level ("color"): 0 lets the palette follow the level number (it changes every
// level); special levels keep one look: 9 the dark palette of challenges, 5 the earthy one of dig
// levels, 3 the bright one of the set pieces.
int Palette(Kind kind) {
    switch (kind) {
        case Kind::Challenge: return 9;
        case Kind::Dig: return 5;
        case Kind::SetPiece: return 3;
        default: return 0;
    }
}

// ---- hand-made layouts ---------------------------------------------------------------------------
//
// A layout is a list of platforms, each a bucket (1 begin .. 6 hell), a template index in that pool
// and an absolute yaw in degrees. Indices stay below 3 so that any pool of three or more templates
// has them (the game uses index 0 for an index past the pool).

struct Platform {
    int bucket;
    int index;
    int yaw;
};

std::string Join(const std::vector<Platform>& layout) {
    std::string out;
    for (size_t i = 0; i < layout.size(); ++i) {
        if (i) out += '#';
        out += std::to_string(layout[i].bucket) + ":" + std::to_string(layout[i].index) + ":" +
               std::to_string(((layout[i].yaw % 360) + 360) % 360);
    }
    return out;
}

// The rhythms; each takes the platform number i of count, the hardest bucket to use and the yaw of
// the previous platform, and gives the platform.
enum class Rhythm { Spiral, Zigzag, Staircase, Corkscrew, Pinwheel, Sawtooth, Breathers, Vortex, Mirror, Golden, Gauntlet };

const char* RhythmName(Rhythm r) {
    static const char* names[] = {"spiral",   "zigzag",    "staircase", "corkscrew", "pinwheel", "sawtooth",
                                  "breathers", "vortex",   "mirror",    "golden",    "gauntlet"};
    return names[static_cast<int>(r)];
}

// A small fixed generator so that the tables come out the same on every machine.
struct Lcg {
    uint32_t state;
    int Next(int lo, int hi) {  // [lo, hi)
        state = state * 1664525u + 1013904223u;
        return lo + static_cast<int>((state >> 8) % static_cast<uint32_t>(hi - lo));
    }
};

std::vector<Platform> Layout(Rhythm rhythm, int count, int lowBucket, int highBucket, uint32_t seed) {
    std::vector<Platform> out;
    Lcg rng{seed};
    int yaw = 0;
    auto clampBucket = [](int b) { return std::clamp(b, 1, 6); };
    for (int i = 0; i < count; ++i) {
        int bucket = highBucket;
        int step = 0;
        switch (rhythm) {
            case Rhythm::Spiral:  // a steady turn; the pool hardens towards the bottom
                bucket = lowBucket + (highBucket - lowBucket) * i / std::max(1, count - 1);
                step = 30;
                break;
            case Rhythm::Zigzag:  // back and forth across the tower, slowly drifting
                bucket = i % 4 == 3 ? highBucket : std::max(lowBucket, highBucket - 1);
                step = i % 2 ? 165 : -150;
                break;
            case Rhythm::Staircase:  // flights of three on one pool, each flight harder
                bucket = lowBucket + std::min(highBucket - lowBucket, i / 3 % (highBucket - lowBucket + 1));
                step = 45;
                break;
            case Rhythm::Corkscrew:  // a fifth of a turn every platform
                step = 72;
                break;
            case Rhythm::Pinwheel:  // quarter turns, every other platform a breather
                bucket = i % 2 ? lowBucket : highBucket;
                step = 90;
                break;
            case Rhythm::Sawtooth:  // three steps one way, then a jump back
                step = i % 4 == 3 ? -180 : 60;
                break;
            case Rhythm::Breathers:  // hardest and easiest in turn
                bucket = i % 2 ? lowBucket : highBucket;
                step = 100;
                break;
            case Rhythm::Vortex:  // the turn grows, then starts over
                step = 10 * (i % 18 + 1);
                break;
            case Rhythm::Mirror:  // thirteen steps round, thirteen back
                step = (i / 13) % 2 ? -30 : 30;
                break;
            case Rhythm::Golden:  // the golden angle never repeats a gap position
                bucket = lowBucket + i % (highBucket - lowBucket + 1);
                step = 137;
                break;
            case Rhythm::Gauntlet:  // wide random turns, like the hell grade of the generator
                step = (rng.Next(0, 2) ? 1 : -1) * rng.Next(90, 260);
                break;
        }
        if (i > 0) yaw += step;
        out.push_back({clampBucket(bucket), i % 3, yaw});
    }
    return out;
}

// ---- writing ---------------------------------------------------------------------------------------

const char* kHeader =
    "id,type,color,degree1,degree2,degree3,degree4,degree5,degree6,degree7,degree8,degree9,degree10,"
    "manual,boost,flash,coin,diamond,crown,pumpin,name,desc,note";

// The item columns besides "boost" keep the same three-field form; the game places nothing from them.
const char* kNoItems = "0#0#0";

std::string Row(int id, int type, int color, const std::array<int, 11>& grades, const std::string& manual, int boosts,
                const std::string& name, const std::string& desc, const std::string& note) {
    std::ostringstream row;
    row << id << ',' << type << ',' << color;
    for (int k = 1; k <= 10; ++k) row << ',' << grades[k];
    row << ',' << manual << ",0#0#" << boosts;
    for (int i = 0; i < 5; ++i) row << ',' << kNoItems;
    row << ',' << name << ',' << desc << ',' << note;
    return row.str();
}

std::string GradeSet() {
    static const Rhythm pieces[] = {Rhythm::Spiral,   Rhythm::Zigzag, Rhythm::Staircase, Rhythm::Corkscrew,
                                    Rhythm::Pinwheel, Rhythm::Sawtooth, Rhythm::Golden};
    std::string out = std::string(kHeader) + "\n";
    for (int n = 1; n <= 300; ++n) {
        Kind kind = KindOf(n);
        std::array<int, 11> grades = Grades(n, kind);
        int total = 0;
        for (int k = 1; k <= 10; ++k) total += grades[k];
        std::string manual;
        std::string note = KindName(kind);
        if (kind == Kind::SetPiece) {
            int piece = (n - 12) / 15;
            Rhythm rhythm = pieces[piece % std::size(pieces)];
            int high = 1 + static_cast<int>(std::lround(4 * Base(n)));
            int count = 14 + n / 20;
            manual = Join(Layout(rhythm, count, 1, std::max(2, high), 7919u * n));
            note += std::string(":") + RhythmName(rhythm);
            // The generator's counts stay filled in: they describe the level's weight, and the row
            // still reads sensibly if the layout is ever cleared.
        }
        int type = kind == Kind::Challenge ? 1 : kind == Kind::Dig ? 2 : 0;
        out += Row(n, type, Palette(kind), grades, manual, Boosts(n, kind, total), "", "", note) + "\n";
    }
    return out;
}

struct Stage {
    Rhythm rhythm;
    int count;
    int low, high;
    int type;   // 1 gives the stage the boss look
    int theme;  // "color" of a hell stage picks the theme directly
};

std::string GradeSetHell() {
    // Twelve stages of rising length; every sixth is a boss stage. The profile keeps best results
    // for stages 1 to 19.
    static const Stage stages[] = {
        {Rhythm::Spiral, 30, 3, 4, 0, 1},     {Rhythm::Zigzag, 32, 3, 4, 0, 2},
        {Rhythm::Staircase, 36, 2, 6, 0, 3},  {Rhythm::Corkscrew, 36, 5, 5, 0, 4},
        {Rhythm::Breathers, 40, 1, 6, 0, 6},  {Rhythm::Gauntlet, 40, 6, 6, 1, 5},
        {Rhythm::Sawtooth, 44, 5, 5, 0, 7},   {Rhythm::Pinwheel, 44, 4, 6, 0, 8},
        {Rhythm::Vortex, 48, 5, 5, 0, 9},     {Rhythm::Golden, 56, 3, 6, 0, 11},
        {Rhythm::Mirror, 52, 6, 6, 0, 12},    {Rhythm::Gauntlet, 60, 6, 6, 1, 10},
    };
    std::string out = std::string(kHeader) + "\n";
    int id = 1;
    for (const Stage& s : stages) {
        std::array<int, 11> none{};
        std::string manual = Join(Layout(s.rhythm, s.count, s.low, s.high, 104729u * id));
        // Stage names and descriptions are localization keys.
        std::string key = std::to_string(id);
        out += Row(id, s.type, s.theme, none, manual, id >= 6 ? 1 : 0, "HELL_NAME_" + key, "HELL_DESC_" + key,
                   std::string("hell:") + RhythmName(s.rhythm)) +
               "\n";
        ++id;
    }
    return out;
}

bool Emit(const std::string& path, const std::string& text, bool check) {
    if (check) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream have;
        have << in.rdbuf();
        if (have.str() == text) return true;
        std::fprintf(stderr, "%s differs from what levelgen writes\n", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string dir = RINGFALL_SOURCE_DATA;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else
            dir = arg;
    }
    bool ok = Emit(dir + "/GradeSet.csv", GradeSet(), check);
    ok = Emit(dir + "/GradeSetHell.csv", GradeSetHell(), check) && ok;
    return ok ? 0 : 1;
}
