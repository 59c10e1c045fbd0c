#include "profile/Profile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "config/Config.h"
#include "infra/Debug.h"
#include "platform/storage/settings.h"

namespace game {

namespace Settings = engine::Settings;

int BaseProfile::currentLevel = 0;
int BaseProfile::currentTickets = 0;
int BaseProfile::currentSpirit = 0;
int BaseProfile::currentCoin = 0;
int BaseProfile::currentDiamond = 0;
int BaseProfile::currentCrown = 0;
int BaseProfile::currentReverseMoney = 0;
int64_t BaseProfile::currentDepth = 0;
int BaseProfile::noadboxCount = 0;
bool BaseProfile::isNoAds = false;
bool BaseProfile::isVIP = false;
bool BaseProfile::isInifiteRevive = false;
bool BaseProfile::isInifiteSpirite = false;
int BaseProfile::vibrateOn = 1;
int BaseProfile::currentSkin = 0;
std::string BaseProfile::strSkin = ProfileText::kFirstSkins;
ProfileList BaseProfile::skinMaterial{};
std::string BaseProfile::strMaterial = ProfileText::kZeroList;
ProfileList BaseProfile::shopDatas{};
std::string BaseProfile::strShopData = ProfileText::kZeroList;
ProfileList BaseProfile::hellDatas{};
std::string BaseProfile::strHellData = ProfileText::kZeroList;
int BaseProfile::testedSkinStat = 0;
int BaseProfile::testSkinLevel = 0;
std::string BaseProfile::firstTime;
std::string BaseProfile::lastTime;
std::string BaseProfile::startTime;
int BaseProfile::loginDays = 0;
int BaseProfile::rewardsGot = 0;
int BaseProfile::rewardsTimes = 0;
std::string BaseProfile::lastrewards;
int BaseProfile::crazyStat = 0;
int BaseProfile::gametype = 0;
int BaseProfile::currentColor = 0;
int BaseProfile::GameMode = 0;
int BaseProfile::forceCount = 0;
int BaseProfile::showADCount = 0;
float BaseProfile::currentAngle2 = 0.0f;
std::function<void()> BaseProfile::onCurrencyDisplay;
std::function<void(int)> BaseProfile::onTicketsDisplay;

namespace ProfileText {

// Commas stand between entries only. A trailing one would read back as a 21st, empty entry, which
// ParseList refuses.
std::string JoinList(const ProfileList& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        out += std::to_string(list[i]);
        if (i + 1 < list.size()) out += ',';
    }
    return out;
}

// Parses into a local array and assigns out only once the whole text has passed, so a failed call
// leaves the caller's list as it was.
bool ParseList(const std::string& text, ProfileList& out) {
    ProfileList parsed{};
    size_t count = 0, start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string_view entry(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        // Checked before the entry is written, so a 21st entry ends the parse instead of landing
        // past the end of the array.
        if (count == parsed.size()) return false;
        // Exactly what JoinList writes: an optional minus, then 0 or digits without a leading zero.
        // "+1", "01", "-0" or " 1" are no entries of ours, so the list is not read as if they were.
        const char* first = entry.data();
        const char* last = first + entry.size();
        const char* digits = first != last && *first == '-' ? first + 1 : first;
        // For "-0", digits points at the 0 and differs from first, so it is refused. For "05", two
        // characters remain from digits on, so it is refused too. A lone "0" passes both tests,
        // and an empty entry or a bare minus stops at digits == last.
        if (digits == last || (*digits == '0' && (last - digits > 1 || digits != first))) return false;
        auto r = std::from_chars(first, last, parsed[count]);
        // The error code catches numbers outside an int, such as 2147483648. The pointer test
        // catches trailing characters, as in "12a", where from_chars stops after the 2.
        if (r.ec != std::errc() || r.ptr != last) return false;
        ++count;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Too many entries were refused inside the loop, so this catches lists that are too short.
    if (count != parsed.size()) return false;
    out = parsed;
    return true;
}

// Year, month and day come first because LoadStoredFields compares just those three parts to
// detect a new day.
std::string TimeStamp(const engine::DateTime& t) {
    return std::to_string(t.year()) + "#" + std::to_string(t.month()) + "#" + std::to_string(t.day()) + "#" +
           std::to_string(t.minute()) + "#" + std::to_string(t.second());
}

}  // namespace ProfileText

namespace {

// Reads a stored comma list into its text and array. A text of the wrong shape becomes the all-zero
// list; writeBack saves that at once. Entries are counts or percentages of at most hi: one outside
// [0, hi] is brought inside (a purchase count of -3 would let a limited offer be bought three times
// more, a stage's 250% would show as such) and the list saved again.
void LoadList(const char* key, std::string& text, ProfileList& list, bool writeBack, int hi = INT32_MAX) {
    std::string stored = Settings::GetString(key, "");
    if (ProfileText::ParseList(stored, list)) {
        text = stored;
        bool changed = false;
        for (int& v : list) {
            const int bounded = std::clamp(v, 0, hi);
            changed = changed || bounded != v;
            v = bounded;
        }
        if (changed) {
            Debug::LogWarning(std::string("stored list ") + key + " holds values out of range; they are brought inside");
            text = ProfileText::JoinList(list);
            Settings::SetString(key, text);
        }
        return;
    }
    if (!stored.empty()) Debug::LogWarning(std::string("stored list ") + key + " is malformed; it starts again at zero");
    list.fill(0);
    text = ProfileText::kZeroList;
    if (writeBack) Settings::SetString(key, text);
}

void RefreshCurrencyDisplay() {
    if (BaseProfile::onCurrencyDisplay) BaseProfile::onCurrencyDisplay();
}

// Keeps empty pieces: "a#" gives "a" and an empty string, and a text without '#' comes back as a
// single part. Callers therefore have to check the number of parts before indexing.
std::vector<std::string> SplitHash(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find('#', start);
        parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return parts;
}

// Amounts and counters that only ever count up from zero. An older build or a hand-edited store
// may hold one below zero; none means anything there, and it would stay for good, since setPrefs
// refuses to store a negative sum and so no grant could lift it (a stamina of -3 never refills, a
// coin count of -5 takes no coin). Such a value starts again at zero, in the store too: several
// screens read these keys straight from it.
constexpr const char* kNeverNegative[] = {
    "currentSpirit", "currentCoin",  "currentDiamond", "currentCrown", "revivemoney", "currentTickets",
    "currentLevel",  "currentDepth", "loginDays",      "rewardsTimes", "bestScore",   "sessionsCount"};

void RepairNegative(const char* key) {
    if (Settings::GetInt64(key, 0) >= 0) return;
    Debug::LogWarning(std::string("stored ") + key + " is below zero; it starts again at zero");
    Settings::SetInt(key, 0);
}

// The worn skin must be one the player owns and this build has: a model that is not there leaves
// the ball invisible.
bool Wearable(int skin) {
    if (skin < 0 || size_t(skin) >= BaseProfile::strSkin.size() || BaseProfile::strSkin[size_t(skin)] != '1')
        return false;
    const CSV& skins = Config::Instance().skindata();
    for (int row = 1; row <= skins.length(); ++row)
        if (skins.getInt(row, "skinid") == skin) return true;
    return false;
}

}  // namespace

namespace {
struct IntField {
    const char* name;
    int* field;
    const char* key;
};
const IntField kInts[] = {{"coin", &BaseProfile::currentCoin, "currentCoin"},
                          {"diamond", &BaseProfile::currentDiamond, "currentDiamond"},
                          {"crown", &BaseProfile::currentCrown, "currentCrown"},
                          {"spirit", &BaseProfile::currentSpirit, "currentSpirit"},
                          {"revivemoney", &BaseProfile::currentReverseMoney, "revivemoney"},
                          {"currentTickets", &BaseProfile::currentTickets, "currentTickets"}};
}  // namespace

void BaseProfile::setPrefs(const std::string& name, int value) {
    if (value < 0) return;
    struct FlagField {
        const char* name;
        bool* field;
    };
    static const FlagField flags[] = {{"vip", &isVIP},
                                      {"NoAds", &isNoAds},
                                      {"inifiteRevive", &isInifiteRevive},
                                      {"inifiteSpirite", &isInifiteSpirite}};
    for (const IntField& f : kInts) {
        if (name != f.name) continue;
        *f.field = value;
        Settings::SetInt(f.key, value);
        if (f.field == &currentTickets && onTicketsDisplay) onTicketsDisplay(value);
    }
    for (const FlagField& f : flags) {
        if (name != f.name) continue;
        *f.field = value != 0;
        Settings::SetInt(f.name, value);
    }
    RefreshCurrencyDisplay();
}

namespace {
// A sum of a stored amount and a grant, held within an int (setPrefs drops what is below zero).
int Sum(int a, int b) {
    // Adding in 64 bits keeps a large grant from overflowing: 2147483600 + 100 is held at
    // 2147483647.
    return int(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}
}  // namespace

// A negative count spends. If it asks for more than there is, nothing changes: 3 with a count of
// -5 gives -2, which is dropped.
void BaseProfile::AddUserSprite(int count, bool bMaxLimit) {
    if (!bMaxLimit) {
        setPrefs("spirit", Sum(currentSpirit, count));
        return;
    }
    int max = Config::Instance().vardata().getInt(Config::SpiritMax, "NULL");
    int old = currentSpirit;
    // An amount already above the limit is neither raised nor cut. With a limit of 10, 8 + 5 ends
    // at 10, while 14 + 3 stays at 14. Spending still works from above the limit: 14 - 2 gives 12.
    int ceiling = std::max(max, old);
    int next = std::min(Sum(old, count), ceiling);
    if (next < 0) return;  // setPrefs would drop it; keep the field as it is too
    currentSpirit = next;
    setPrefs("spirit", next);
}


void BaseProfile::AddPrefs(const std::string& name, int count) {
    for (const IntField& f : kInts)
        if (name == f.name) setPrefs(name, Sum(*f.field, count));
}

// Spending more than is held leaves the amount unchanged and reports nothing, so a caller has to
// check the balance first.
void BaseProfile::AddRiviveMoney(int count) { setPrefs("revivemoney", Sum(currentReverseMoney, count)); }
void BaseProfile::AddHellTicket(int count) { setPrefs("currentTickets", Sum(currentTickets, count)); }

// Adds count to the entry rather than replacing it. It does not pass through setPrefs, so a
// negative sum is kept and no display callback runs. An id outside 0 to 19 is ignored.
void BaseProfile::setShopData(int itemid, int count) {
    if (itemid < 0 || itemid >= 20) return;
    shopDatas[itemid] = Sum(shopDatas[itemid], count);
    strShopData = ProfileText::JoinList(shopDatas);
    Settings::SetString("strShopData", strShopData);
}

// Adds to the entry as setShopData does, then rebuilds the whole text from the array, so the array
// is the side that counts.
void BaseProfile::setMaterialData(int skinid, int count) {
    if (skinid < 0 || skinid >= 20) return;
    skinMaterial[skinid] = Sum(skinMaterial[skinid], count);
    strMaterial = ProfileText::JoinList(skinMaterial);
    Settings::SetString("strMaterial", strMaterial);
}

// Replaces the entry, unlike the shop and material writers, which add to theirs.
void BaseProfile::setHellData(int id, int rate) {
    if (id < 0 || id >= 20) return;
    hellDatas[id] = rate;
    strHellData = ProfileText::JoinList(hellDatas);
    Settings::SetString("strHellData", strHellData);
}

// An id out of range reads as 0, the same as an entry that was never set.
int BaseProfile::getHellData(int id) { return id >= 0 && id < 20 ? hellDatas[id] : 0; }

void BaseProfile::LoadStoredFields() {
    for (const char* key : kNeverNegative) RepairNegative(key);
    for (const char* key : LevelCounters::kAll) RepairNegative(key);
    if (Settings::GetInt("currentLevel", 0) > kLastLevel) {
        Debug::LogWarning("stored currentLevel is past the last level; it is the last level");
        Settings::SetInt("currentLevel", kLastLevel);
    }
    noadboxCount = Settings::GetInt("noadboxCount", 0);
    isNoAds = Settings::GetInt("NoAds", 0) != 0;

    LoadList("strShopData", strShopData, shopDatas, true);
    LoadList("strHellData", strHellData, hellDatas, true, 100);

    if (!Settings::HasKey("vibrateOn")) Settings::SetInt("vibrateOn", 1);
    vibrateOn = Settings::GetInt("vibrateOn", 1);

    rewardsGot = Settings::GetInt("rewardsGot", 0);
    firstTime = Settings::GetString("firstTime", "");
    lastTime = Settings::GetString("lastTime", "");
    startTime = Settings::GetString("startTime", "");
    loginDays = Settings::GetInt("loginDays", 0);
    rewardsTimes = Settings::GetInt("rewardsTimes", 0);
    lastrewards = Settings::GetString("lastrewards", "");

    const engine::DateTime now = engine::Clock::Now();
    if (lastTime.empty() || firstTime.empty()) {
        loginDays = 1;
        Settings::SetInt("loginDays", loginDays);
        firstTime = ProfileText::TimeStamp(now);
        Settings::SetString("firstTime", firstTime);
    } else {
        std::vector<std::string> parts = SplitHash(lastTime);
        if (parts.size() >= 5 && (parts[0] != std::to_string(now.year()) || parts[1] != std::to_string(now.month()) ||
                                  parts[2] != std::to_string(now.day()))) {
            ++loginDays;
            Settings::SetInt("loginDays", loginDays);
        }
    }
    lastTime = ProfileText::TimeStamp(now);
    Settings::SetString("lastTime", lastTime);
    loginDays = Settings::GetInt("loginDays", 0);

    currentSpirit = Settings::GetInt("currentSpirit", 0);
    currentCoin = Settings::GetInt("currentCoin", 0);
    currentDiamond = Settings::GetInt("currentDiamond", 0);
    currentCrown = Settings::GetInt("currentCrown", 0);
    currentReverseMoney = Settings::GetInt("revivemoney", 0);
    isVIP = Settings::GetInt("vip", 0) != 0;
    isInifiteRevive = Settings::GetInt("inifiteRevive", 0) != 0;
    isInifiteSpirite = Settings::GetInt("inifiteSpirite", 0) != 0;
    currentLevel = Settings::GetInt("currentLevel", 0);
    currentTickets = Settings::GetInt("currentTickets", 3);
    currentDepth = Settings::GetInt64("currentDepth", 0);
}

void BaseProfile::LoadTrialFields() {
    testedSkinStat = Settings::GetInt("testedSkinStat", 0);
    testSkinLevel = Settings::GetInt("testSkinLevel", 0);
}

void BaseProfile::LoadSkinFields() {
    strSkin = Settings::GetString("strSkin", ProfileText::kFirstSkins);
    currentSkin = Settings::GetInt("currentSkin", 0);
    if (strSkin.size() < 20) {
        // A build with fewer skins wrote fewer characters: the skins it owned are kept, the later
        // ones are not owned, and the first is always there. Only a text that is no skin list at
        // all starts again from the first skin.
        if (strSkin.find_first_not_of("01") == std::string::npos) {
            Debug::LogWarning("stored skin text \"" + strSkin + "\" is short; the skins after it are not owned");
            strSkin.resize(20, '0');
            strSkin[0] = '1';
        } else {
            Debug::LogWarning("stored skin text \"" + strSkin + "\" is too short; only the first skin is kept");
            strSkin = ProfileText::kFirstSkins;
        }
    }
    if (currentSkin != 0 && !Wearable(currentSkin)) {
        Debug::LogWarning("stored skin " + std::to_string(currentSkin) + " is not one to wear; the first skin is worn");
        currentSkin = 0;
        // The ball's model is chosen from the stored key.
        Settings::SetInt("currentSkin", 0);
    }
    std::string stored = Settings::GetString("strMaterial", "");
    ProfileList parsed;
    if (ProfileText::ParseList(stored, parsed)) {
        // Pieces below zero count as none (the list is saved with its next change).
        for (int& v : parsed) v = std::max(v, 0);
        skinMaterial = parsed;
        strMaterial = ProfileText::JoinList(parsed);
    } else {
        strMaterial = ProfileText::kZeroList;
    }
}

// Touches memory only: the store keeps its values, and a later load brings them back. The two
// display callbacks stay set and are not called.
void BaseProfile::ResetFields() {
    currentLevel = currentTickets = currentSpirit = currentCoin = currentDiamond = currentCrown = 0;
    currentReverseMoney = currentDepth = noadboxCount = 0;
    isNoAds = isVIP = isInifiteRevive = isInifiteSpirite = false;
    vibrateOn = 1;
    currentSkin = 0;
    strSkin = ProfileText::kFirstSkins;
    skinMaterial.fill(0);
    shopDatas.fill(0);
    hellDatas.fill(0);
    strMaterial = strShopData = strHellData = ProfileText::kZeroList;
    testedSkinStat = testSkinLevel = 0;
    firstTime.clear();
    lastTime.clear();
    startTime.clear();
    lastrewards.clear();
    loginDays = rewardsGot = rewardsTimes = crazyStat = 0;
    gametype = currentColor = GameMode = forceCount = showADCount = 0;
    currentAngle2 = 0.0f;
}

namespace LevelCounters {
// Works on the store directly, as these counters have no fields in BaseProfile. A name in keep
// that is not in kAll has no effect.
void Clear(std::initializer_list<const char*> keep) {
    for (const char* key : kAll) {
        bool kept = false;
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses, and equal names could fail to match.
        for (const char* k : keep) kept = kept || std::string_view(k) == key;
        if (!kept) Settings::SetInt(key, 0);
    }
}
}  // namespace LevelCounters

}  // namespace game
