#include "tower/Base.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/InternalUtil.h"
#include "infra/LanguageLocalizationManager.h"
#include "infra/PerformanceRecoder.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/settings.h"
#include "platform/ui/text.h"
#include "run/MainCamera.h"
#include "run/mc.h"
#include "run/mcSkins.h"
#include "screens/ChangeThemes.h"
#include "screens/SkinSetting.h"
#include "screens/UI.h"
#include "shop/ShopPanels.h"
#include "tower/MeshClipFunctions.h"

namespace game {

namespace {

using engine::GameObject;

// C#-style split: "" gives one empty field, "a#" gives "a" and "".
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A layout field. A field that is not a number is a fault of the table: logged, read as 0.
int ParseInt(std::string_view field, std::string_view what) {
    field = Trim(field);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) {
        Debug::LogError("level layout: " + std::string(what) + " \"" + std::string(field) + "\" is not a number");
        return 0;
    }
    return value;
}

float ParseFloat(std::string_view field, std::string_view what) {
    const std::string text(Trim(field));
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) {
        Debug::LogError("level layout: " + std::string(what) + " \"" + text + "\" is not a number");
        return 0.0f;
    }
    return value;
}

// +1 or -1 with probability one half each: the sign of an integer in [-5, 5), zero counting as +1.
int RandomSign() { return engine::Random::Range(-5, 5) >= 0 ? 1 : -1; }

bool TagIsOneOf(const GameObject* child, std::initializer_list<const char*> tags) {
    for (const char* t : tags)
        if (child->CompareTag(t)) return true;
    return false;
}

// Removing a decoration: gone from this frame on, destroyed at its end.
void RemoveChild(GameObject* child) {
    child->SetActive(false);
    engine::Destroy(child);
}

std::vector<GameObject*> ChildrenOf(const GameObject* parent) {
    std::vector<GameObject*> out;
    if (!parent) return out;
    out.reserve(parent->childCount());
    for (const auto& child : parent->children()) out.push_back(child.get());
    return out;
}

// The material a child of a platform takes from a theme, by its tag (null: keep its own).
std::shared_ptr<engine::Material> ThemeMaterialFor(const Theme& theme, const GameObject* child) {
    if (child->CompareTag("Untagged")) return theme.m_Panzi;
    if (child->CompareTag("Fail")) return theme.m_DiePanzi;
    if (child->CompareTag("chenshi")) return theme.x_Panzi;
    return nullptr;
}

void Retint(const Theme& theme, GameObject* child) {
    auto material = ThemeMaterialFor(theme, child);
    if (!material) return;
    if (auto* renderer = child->GetComponent<engine::MeshRenderer>()) renderer->SetMaterial(std::move(material));
}

void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

constexpr const char* kRoomDecorations[] = {"wall", "window", "fence", "warning labels", "candy", "miner lamp", "zhizhu"};

bool IsRoomDecoration(const GameObject* child) {
    for (const char* t : kRoomDecorations)
        if (child->CompareTag(t)) return true;
    return false;
}

}  // namespace

// ---- creation and start ----------------------------------------------------------------------

void Base::Awake() {
    InternalUtil::Initialize();
    engine::Time::SetTargetFrameRate(60);
    speedHistory.clear();
    speedHistory.reserve(5);
    sceneConstructAngle_ = constructAngle;
    sceneYOffset_ = currentYOffset;
    if (reset) {
        engine::Settings::DeleteAll();
        ResetFields();
        reset = false;
    }
    GetBaseData();
}

void Base::GetBaseData() {
    LoadStoredFields();
    if (onCurrencyDisplay) onCurrencyDisplay();

    // The type and colour scheme of the level about to be played.
    const CSV& levels = Config::Instance().basedata();
    const int row = currentLevel % 300 + 1;
    gametype = levels.getInt(row, "type");
    currentColor = levels.getInt(row, "color");

    // The menu's first platform never shows candy or spiders.
    if (!platforms.empty() && platforms[0])
        for (GameObject* child : ChildrenOf(platforms[0].get()))
            if (child->CompareTag("candy") || child->CompareTag("zhizhu")) child->SetActive(false);

    LoadTrialFields();
}

void Base::Start() {
    if (currentLevel >= Config::Instance().value(Config::GiftStartLevel) &&
        engine::Settings::GetInt("2018.11.8GiftUIHasShow", 0) == 0)
        engine::Settings::SetInt("2018.11.8GiftUIHasShow", 1);

    if (mc::go2Next) {
        // A won level asked for the next one straight away, without the start animation.
        mc::go2Next = false;
        if (MainCamera* camera = MainCamera::Instance()) camera->isFolloving = true;
        if (UI* ui = UI::Instance())
            ui->GamePlay();
        else
            StartGame();
        return;
    }
    ThemeChangeFirstPlatform();
    if (Theme* theme = ChangeThemes::m_chooseTheme()) HidePlatformsObjectOnStart(theme->m_ThemeType);
}

// ---- game start and level construction --------------------------------------------------------

void Base::StartGame() {
    startTime = ProfileText::TimeStamp(engine::Clock::Now());
    engine::Settings::SetString("startTime", startTime);

    deletePlatforms();
    GetBaseData();
    CreateLevel();

    if (mc* ball = mc::Instance()) ball->setStartUp = true;
    forceCount = 0;
    showADCount = 0;
    // The deaths on this level ("FailCount") are kept across restarts until it is won, so that the
    // failure relief of the first fifty levels can build up; the other counters are per attempt.
    for (const char* key : {"ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"})
        engine::Settings::SetInt(key, 0);
    mc::startTime = engine::Clock::Now();
}

void Base::deletePlatforms() {
    for (size_t i = 1; i < platforms.size(); ++i)
        if (platforms[i]) engine::Destroy(platforms[i].get());
    // Dropping the destroyed entries and putting the build cursor back lets a second build in the
    // same scene make the same tower as the first, instead of one below stale entries.
    if (platforms.size() > 1) platforms.resize(1);
    constructAngle = sceneConstructAngle_;
    currentYOffset = sceneYOffset_;
}

void Base::Revive(int /*index*/) {
    currentAngle = 0.0f;
    currentAngle2 = 0.0f;
}

std::array<int, 3> Base::LevelExtras(int level) {
    std::array<int, 3> extra{};
    if (level >= 51) extra[0] = std::min(50, (level - 50) / 5);
    if (level >= 151) extra[1] = std::min(30, (level - 150) / 10);
    if (level >= 301) extra[2] = std::min(20, (level - 300) / 20);
    return extra;
}

// The platforms of one grade in a level row. A typo of a few zeros must not build a tower of a
// hundred million platforms: no level needs more than a hundred of one grade.
int Base::GradeCell(const CSV& table, int row, int k) {
    static const std::string kColumns[11] = {"",        "degree1", "degree2", "degree3", "degree4", "degree5",
                                             "degree6", "degree7", "degree8", "degree9", "degree10"};
    return table.getIntIn(row, kColumns[k], 0, kMaxPlatformsPerGrade);
}

int Base::PlatformTotal(int level, const CSV& table) {
    const int row = level > 300 ? 300 : level % 300 + 1;
    int total = 0;
    for (int k = 1; k <= 10; ++k) total += GradeCell(table, row, k);
    for (int e : LevelExtras(level)) total += e;
    return total;
}

void Base::ApplyFailureRelief(std::array<int, 15>& grades, int level, int failCount, int failBlessCount) {
    if (level > 49 || failCount <= failBlessCount) return;
    const int64_t passes = int64_t(failCount) - 2 * int64_t(failBlessCount);
    // Once every platform is down to grade 2 further passes change nothing, however many failures
    // the player has piled up.
    for (int64_t pass = 0; pass < passes; ++pass) {
        bool moved = false;
        for (int k = 10; k >= 3; --k)
            if (grades[size_t(k)] > 0) {
                --grades[size_t(k)];
                ++grades[size_t(k - 1)];
                moved = true;
            }
        if (!moved) break;
    }
}

const std::vector<Base::ObjectRef>& Base::PoolOfGrade(int grade) const {
    switch (grade) {
        case 1: return begin;
        case 2: return easy;
        case 3: return mid;
        case 4: return hard;
        case 5: return harder;
        case 6: return hell;
        default: return hard;  // grades 7 to 10
    }
}

float Base::SpacingOfGrade(int grade) {
    switch (grade) {
        case 1:
        case 2: return 15.0f;
        case 3: return 17.5f;
        default: return 18.0f;
    }
}

glm::ivec2 Base::YawStepOfGrade(int grade) {
    switch (grade) {
        case 1: return {20, 60};
        case 2: return {60, 80};
        case 3: return {80, 120};
        case 4: return {90, 180};
        case 5: return {90, 220};
        case 6: return {90, 260};
        default: return {90, 180};
    }
}

GameObject* Base::AddPlatform(const ObjectRef& templ, float y, float yaw, bool dressed) {
    if (!templ) {
        Debug::LogError("level construction: a platform template is missing");
        return nullptr;
    }
    // What the dressing would take off at once is never copied.
    const Theme* theme = dressed ? ChangeThemes::m_chooseTheme() : nullptr;
    GameObject* copy =
        theme ? engine::Instantiate(*templ, gameObject(), false,
                                    [&](const GameObject& child) { return !DressingRemoves(child, *theme); })
              : engine::Instantiate(*templ, gameObject());
    copy->transform().SetLocalPosition({0.0f, y, 0.0f});
    copy->transform().SetLocalRotation(engine::EulerDegrees({0.0f, yaw, 0.0f}));
    platforms.push_back(copy);
    return copy;
}

void Base::TintPlatform(GameObject* platform) {
    Theme* theme = ChangeThemes::m_chooseTheme();
    if (!theme || !platform) return;
    for (GameObject* child : ChildrenOf(platform)) Retint(*theme, child);
}

void Base::CreateLevel() {
    mc* ball = mc::Instance();
    UI* ui = UI::Instance();
    mc::stat = PLAYING;
    if (!engine::Settings::HasKey("isFirstPlay")) Show(m_Beginer_RightLeft, true);

    if (!isInifiteSpirite && currentSpirit < 1) {
        // No stamina: the shop opens on its stamina page and no level is built.
        Debug::LogWarning("no stamina left: the level is not built");
        if (ui && ui->shopShowControll) ui->shopShowControll->ShowShop(1);
        return;
    }

    Config& config = Config::Instance();
    const CSV* table = &config.basedata();
    int row = currentLevel % 300 + 1;
    if (GameMode != 0) {
        table = &config.helldata();
        row = GameMode;
        if (ui && ui->stageText) {
            // The stage's name is a localization key; a name without a text shows as it is.
            std::string name(table->getString(row, "name"));
            if (auto* texts = LanguageLocalizationManager::GetInstance()) {
                std::string localized = texts->GetString(name);
                if (localized != LanguageLocalizationManager::kNotFound) name = std::move(localized);
            }
            if (auto* label = ui->stageText->GetComponentInChildren<engine::Text>(true)) label->text = name;
            ui->stageText->SetActive(true);
        }
    }
    currentdata = table;

    std::vector<std::string> manual = Split(table->getString(row, "manual"), '#');
    bool isManual = manual.size() >= 3;
    if (!isManual && GameMode != 0) {
        // A hell stage without a layout: three empty entries.
        manual.assign(3, std::string());
        isManual = true;
    }
    const int total = isManual ? 0 : PlatformTotal(currentLevel, *table);

    gametype = table->getInt(row, "type");
    currentColor = table->getInt(row, "color");

    const std::vector<std::string> boostFields = Split(table->getString(row, "boost"), '#');
    const int boostCount =
        boostFields.size() < 3 ? 0 : table->Bounded(row, "boost", ParseInt(boostFields[2], "boost count"), 0, 50, "boost count");

    // The platforms, the finish and the pole are made, dressed and tinted before any of them wakes
    // up: the decorations a level takes off never join the world's lists, and the rest join them in
    // one pass.
    engine::World::Get().BeginBatch();
    if (isManual)
        BuildManualLayout(manual);
    else
        BuildGenerated(row, total);

    // The finish, turned once more against the last platform.
    constructAngle += float(RandomSign() * engine::Random::Range(90, 180));
    AddPlatform(finish, currentYOffset, constructAngle);

    BuildPole();
    engine::World::Get().EndBatch();

    for (int b = 0; b < boostCount; ++b) {
        const int c = int(platforms.size());
        const int index = engine::Random::Range(c * 5 / 100, c * 85 / 100);
        PlacePickup(boost, index, engine::Random::Range(0.0f, 360.0f));
    }

    if (GameMode == 0) addStageBuff();

    if (ball) ball->playFrontScenceEffect();
    ThemeChangeFirstPlatform();
    Show(firstPlatform, true);
    Show(mainBranch, true);
    if (ball) ball->isActive = true;
    if (ui) {
        Show(ui->InfoBox, GameMode == 0);
        Show(ui->HelInfoBox, GameMode != 0);
        Show(ui->gameScence, true);
    }
}

void Base::BuildManualLayout(const std::vector<std::string>& entries) {
    // Before the first entry that says otherwise: pool begin, index 1, yaw 0, no spacing.
    int bucket = 1, index = 1;
    float yaw = 0.0f, spacing = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string> fields = Split(entries[i], ':');
        if (fields.size() >= 3) {
            bucket = std::clamp(ParseInt(fields[0], "bucket"), 1, 6);
            index = ParseInt(fields[1], "template index");
            yaw = ParseFloat(fields[2], "yaw");
            spacing = SpacingOfGrade(bucket);
        }
        const std::vector<ObjectRef>& pool = PoolOfGrade(bucket);
        // An index outside the pool (negative ones too) takes the pool's first template.
        const size_t pick = index < 0 || size_t(index) >= pool.size() ? 0 : size_t(index);
        HidePlatformsObject(int(i));
        if (pool.empty()) {
            Debug::LogError("level construction: template pool " + std::to_string(bucket) + " is empty");
            continue;
        }
        GameObject* platform = AddPlatform(pool[pick], currentYOffset, yaw, true);
        currentYOffset -= spacing;
        TintPlatform(platform);
    }
}

void Base::BuildGenerated(int row, int total) {
    const CSV& table = *currentdata;
    GradeCount.fill(0);
    for (int k = 1; k <= 10; ++k) GradeCount[size_t(k)] = GradeCell(table, row, k);
    const std::array<int, 3> extra = LevelExtras(currentLevel);
    GradeCount[4] += extra[0];
    GradeCount[5] += extra[1];
    GradeCount[6] += extra[2];
    ApplyFailureRelief(GradeCount, currentLevel, engine::Settings::GetInt("FailCount", 0),
                       Config::Instance().value(Config::FailBlessCount));

    int p = 0;
    for (int k = 1; k <= 10; ++k) {
        if (GradeCount[size_t(k)] < 1) continue;
        HidePlatformsObject(p);
        const std::vector<ObjectRef>& pool = PoolOfGrade(k);
        const glm::ivec2 step = YawStepOfGrade(k);
        for (int made = 0; made < GradeCount[size_t(k)] && p < total; ++made) {
            if (pool.empty()) {
                Debug::LogError("level construction: the template pool of grade " + std::to_string(k) + " is empty");
                break;
            }
            const int pick = engine::Random::Range(0, int(pool.size()));
            GameObject* platform = AddPlatform(pool[size_t(pick)], currentYOffset, constructAngle, true);
            constructAngle += float(RandomSign() * engine::Random::Range(step.x, step.y));
            currentYOffset -= SpacingOfGrade(k);
            ++p;
            TintPlatform(platform);
        }
    }
}

void Base::BuildPole() {
    Theme* theme = ChangeThemes::m_chooseTheme();
    if (!theme) return;
    if (!UnitGeom || !mainBranch) {
        Debug::LogError("level construction: the pole segment or its parent is missing");
        return;
    }
    const int n = int(std::ceil(std::fabs(currentYOffset) / 15.0f));
    for (int i = 0; i < n + 5; ++i) {
        GameObject* segment = engine::Instantiate(*UnitGeom, mainBranch.get());
        segment->transform().SetPosition({0.0f, 60.0f - 15.0f * float(i), 0.0f});
        if (theme->m_ClinderMat)
            if (auto* renderer = segment->GetComponent<engine::MeshRenderer>()) renderer->SetMaterial(theme->m_ClinderMat);
        if (i == n + 4) segment->AddComponent<MeshClipFunctions>()->SetPlane(currentYOffset, glm::quat(1, 0, 0, 0));
    }
}

GameObject* Base::PlacePickup(const ObjectRef& templ, int platformIndex, float angleDegrees) {
    if (!templ) return nullptr;
    if (platforms.empty()) return nullptr;
    // Short towers can draw an index past the end (the draw's lower bound is fixed): the last
    // platform takes it instead.
    platformIndex = std::clamp(platformIndex, 0, int(platforms.size()) - 1);
    GameObject* platform = platforms[size_t(platformIndex)].get();
    if (!platform) return nullptr;
    // The ball only ever falls straight down, so as the tower turns it sweeps one circle of each
    // platform: the one at its own distance from the pole. A pickup stands on that circle, at the
    // drawn angle, or no turn of the tower could bring it to the ball.
    const glm::vec3 axis = transform().position();
    float reach = kPickupRingFallback;
    if (mc* controller = mc::Instance()) {
        const glm::vec3 ball = controller->transform().position() - axis;
        reach = glm::length(glm::vec2(ball.x, ball.z));
    }
    const float a = glm::radians(angleDegrees);
    GameObject* pickup = engine::Instantiate(*templ, platform);
    pickup->transform().SetPosition({axis.x + reach * std::cos(a), platform->transform().position().y + 5.0f,
                                     axis.z + reach * std::sin(a)});
    pickup->transform().SetRotation(glm::quat(1, 0, 0, 0));
    return pickup;
}

// ---- rotation input ----------------------------------------------------------------------------

void Base::Update() {
    mc* ball = mc::Instance();
    if (!ball || !ball->isActive) return;
    const auto started = std::chrono::steady_clock::now();
    PerformanceRecoder::SetStart("Base");
    RotationStep(engine::Time::deltaTime());
    const auto spent = std::chrono::steady_clock::now() - started;
    PerformanceRecoder::SetEnd("Base", std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
}

void Base::RotationStep(float dt) {
    mc* ball = mc::Instance();
    UI* ui = UI::Instance();
    bool blocked = mc::stat == ADING || !ball || !ball->isGameStarted;
    if (ui && ui->messagebox && ui->messagebox->activeInHierarchy()) blocked = true;
    // The shops are the boxes under the second-level parent; any of them open keeps the tower still.
    if (ui && ui->secondFuncBox && ui->secondFuncBox->activeInHierarchy())
        for (const auto& box : ui->secondFuncBox->children()) blocked = blocked || box->activeSelf();

    if (!blocked) {
        const float x = engine::Input::mousePosition().x;
        if (engine::Input::GetMouseButtonDown(0)) {
            speedHistory.clear();
            currentAngleSpeed = 0.0f;
            startPosX = x;
        } else if (engine::Input::GetMouseButton(0)) {
            const float moved = x - startPosX;
            const float d = std::clamp(std::fabs(moved), 0.0f, maxRotSpeed);
            const float width = float(std::max(1, engine::Screen::width()));
            const float q = d / width;
            const float s = moved >= 0.0f ? 1.0f : -1.0f;
            currentAngleSpeed = 0.0f;
            speedHistory.push_back(q <= minSwipeDistX ? 0.0f : -(q * s * rotateSpeed));
            if (speedHistory.size() == 5) speedHistory.erase(speedHistory.begin());
            currentAngle -= q * s * rotateSpeed;
            currentAngle2 = currentAngle;
            startPosX = x;
        } else if (engine::Input::GetMouseButtonUp(0)) {
            if (std::fabs(x - startPosX) > minSwipeDistX) {
                float sum = 0.0f;
                for (float sample : speedHistory) sum += sample;
                currentAngleSpeed = 6.0f * sum;
                speedHistory.clear();
                startPosX = x;
            }
        }
    }

    currentAngleSpeed += (0.0f - currentAngleSpeed) * std::clamp(5.0f * dt, 0.0f, 1.0f);
    currentAngle += currentAngleSpeed * dt;
    currentAngle2 = currentAngle;
    transform().SetLocalRotation(engine::EulerDegrees({0.0f, currentAngle, 0.0f}));
}

// ---- dressing and stage buffs ------------------------------------------------------------------

bool Base::DressingRemoves(const GameObject& child, const Theme& theme) const {
    switch (gametype) {
        case 0:
            if (IsRoomDecoration(&child)) return true;
            break;
        case 1:  // a challenge level keeps its walls and windows
            if (TagIsOneOf(&child, {"zhizhu", "fence", "warning labels", "miner lamp", "candy"})) return true;
            break;
        case 2:
            if (TagIsOneOf(&child, {"wall", "window", "candy", "zhizhu"})) return true;
            break;
        default: return false;
    }
    return ThemeRemoves(theme.m_ThemeType, child, &theme);
}

void Base::HidePlatformsObject(int platcount) {
    Theme* theme = ChangeThemes::m_chooseTheme();
    if (!theme || platcount < 0 || size_t(platcount) >= platforms.size() || !platforms[size_t(platcount)]) return;
    for (GameObject* child : ChildrenOf(platforms[size_t(platcount)].get()))
        if (DressingRemoves(*child, *theme)) RemoveChild(child);
}

void Base::HidePlatformPer(ThemeType Type, GameObject* child) { HidePlatformPer(Type, child, ChangeThemes::m_chooseTheme()); }

bool Base::ThemeRemoves(ThemeType Type, const GameObject& child, const Theme* active) {
    if (Type != ShuiGuo_HuoLongGuo && child.CompareTag("dragonfruit")) return true;
    if (Type == ShuiGuo && IsRoomDecoration(&child)) return true;
    if (Type != TaiKong && child.CompareTag("chenshi")) return true;
    // The city's extra hazards follow the theme in play, not the type asked for.
    return (!active || active->m_ThemeType != ChenShi) && child.CompareTag("Fail_0");
}

void Base::HidePlatformPer(ThemeType Type, GameObject* child, const Theme* active) {
    if (child && ThemeRemoves(Type, *child, active)) RemoveChild(child);
}

void Base::HidePlatformsObjectOnStart(ThemeType Type) {
    if (platforms.empty() || !platforms[0]) return;
    const Theme* active = ChangeThemes::m_chooseTheme();
    for (GameObject* child : ChildrenOf(platforms[0].get())) {
        if (Type == Boli || Type == Cake) {
            if (IsRoomDecoration(child)) child->SetActive(false);
            HidePlatformPer(Type, child, active);
        } else if (Type == Defualt) {
            HidePlatformPer(Defualt, child, active);
        }
    }
}

void Base::ThemeChangeFirstPlatform() {
    Theme* theme = ChangeThemes::m_chooseTheme();
    if (!theme || !firstPlatform) return;
    for (GameObject* child : ChildrenOf(firstPlatform.get())) {
        Retint(*theme, child);
        HidePlatformPer(theme->m_ThemeType, child, theme);
    }
}

void Base::addStageBuff() {
    const int L = currentLevel;
    const int c = int(platforms.size());
    if (c < 6) return;
    if (L >= 4 && L <= 8)
        PlacePickup(boost, L - 3, 270.0f);
    else if (L >= 9)
        PlacePickup(boost, engine::Random::Range(6, c - 6), engine::Random::Range(0.0f, 360.0f));
    if (L >= 48) PlacePickup(flash, engine::Random::Range(6, c - 6), engine::Random::Range(0.0f, 360.0f));
    if ((L + 1) % 5 == 0 && (!hasGotSkin(6) || !hasGotSkin(7))) {
        const int count =
            Config::Instance().value(Config::PumpinBoxCount) - engine::Settings::GetInt("GotPumpinCount", 0);
        // A pumpkin's prize may be a Boost, whose run breaks the pumpkin's platform and those below, or a
        // Flash, which drops it: a pumpkin left there would fly off with the pieces, whatever the player
        // did. Where the tower has no room to keep the pumpkins out of each other's way, a pumpkin joins
        // one already placed, side by side, and the ball takes the pile in one touch. Where it has no
        // such place at all (a short tower whose Boost runs take it from the top boost down), the
        // pumpkin is not placed: this level's later attempts draw again, and every fifth level
        // brings pumpkins of its own.
        struct Pile {
            int index;
            float angle;
            int size;
        };
        std::vector<Pile> piles;
        for (int i = 0; i < count; ++i) {
            const std::vector<StagePickups> tower = PickupsOnTower();
            // Clear of the longest Boost runs and prize runs; else in a pile; else, for the first,
            // above every boost, where the ball is still slow.
            int index = engine::Random::Range(2, c - 2);
            auto draw = [&](int prizeReach, int runReach) {
                for (int retry = 0; retry < kPumpkinRedraws && !PumpkinCanStandOn(tower, index, prizeReach, runReach); ++retry)
                    index = engine::Random::Range(2, c - 2);
                return PumpkinCanStandOn(tower, index, prizeReach, runReach);
            };
            const bool placed = draw(kLongRunReach, kLongRunReach);
            if (!placed && !piles.empty()) {
                // The smallest pile whose prizes, one more of them, still spare the other pumpkins.
                std::stable_sort(piles.begin(), piles.end(), [](const Pile& a, const Pile& b) { return a.size < b.size; });
                auto pile = std::find_if(piles.begin(), piles.end(), [&](const Pile& p) {
                    return PrizesSpare(tower, p.index, p.size + 1, kLongRunReach, kLongRunReach);
                });
                if (pile == piles.end()) continue;
                // Alternately right and left of the first: 0, +d, -d, +2d...
                const float step = kPumpkinPileDegrees * float((pile->size + 1) / 2);
                PlacePickup(pumpin, pile->index, pile->angle + (pile->size % 2 ? step : -step));
                ++pile->size;
                continue;
            }
            if (!placed && !draw(-1, c)) continue;
            const float angle = engine::Random::Range(0.0f, 360.0f);
            PlacePickup(pumpin, index, angle);
            piles.push_back({index, angle, 1});
        }
    }
}

std::vector<Base::StagePickups> Base::PickupsOnTower() const {
    std::vector<StagePickups> tower(platforms.size());
    for (size_t i = 1; i < platforms.size(); ++i) {
        if (!platforms[i]) continue;
        for (const auto& child : platforms[i]->children()) {
            if (child->CompareTag("boost")) ++tower[i].boosts;
            if (child->CompareTag("flash")) ++tower[i].flashes;
            if (child->CompareTag("pumpin")) ++tower[i].pumpkins;
        }
    }
    return tower;
}

int Base::RunEnd(const std::vector<StagePickups>& tower, int from, int reach, int extraRuns, int runReach) {
    // The platforms down to `to` go: the runs of the boosts the breaks collect, then one more for each
    // flash among them. A boost collected while runs still break adds its five breaks to theirs, and
    // its own run may reach further still.
    const int n = int(tower.size());
    int to = from + reach + 5 * extraRuns;
    for (int b = from + 1; b <= to && b < n; ++b)
        if (const int boosts = tower[size_t(b)].boosts; boosts > 0)
            to = std::max(to + 5 * boosts, b + runReach + 5 * (boosts - 1));
    for (int f = from; f <= to && f < n; ++f) to += tower[size_t(f)].flashes;
    return to;
}

bool Base::PumpkinCanStandOn(const std::vector<StagePickups>& tower, int index, int prizeReach, int runReach) {
    // A Boost run breaks the platform it is taken over and the four below it (one more when a smash
    // collected the boost), and two boosts taken together make two runs; a ball falling faster than
    // the run passes up to four more itself before the run ends, and a boost or a flash on a platform
    // the run breaks is collected and goes on breaking from there. A Flash drops its own platform. A
    // pumpkin on any of these flies off with the pieces before the ball gets to it.
    const int n = int(tower.size());
    if (index < 0 || index >= n || tower[size_t(index)].flashes > 0) return false;
    for (int from = 0; from < n; ++from) {
        if (tower[size_t(from)].boosts == 0) continue;
        const int to = RunEnd(tower, from, runReach, tower[size_t(from)].boosts - 1, runReach);
        if (index >= from && index <= to) return false;
        // The ball comes out of a run with a long chain: it goes by the next platform's height once,
        // smashing it or falling through, and takes only the pumpkin it falls through.
        if (index == to + 1 && tower[size_t(index)].pumpkins > 0) return false;
    }
    return prizeReach < 0 || PrizesSpare(tower, index, 1, prizeReach, runReach);
}

bool Base::PrizesSpare(const std::vector<StagePickups>& tower, int index, int pile, int prizeReach, int runReach) {
    // A pumpkin's prize run starts where the pumpkin stands, and takes a boost beside it along; a
    // pile taken in one touch may win a Boost from each of its pumpkins.
    const int n = int(tower.size());
    if (index < 0 || index >= n) return false;
    auto prizeEnd = [&](int at, int pumpkins) {
        return RunEnd(tower, at, prizeReach, tower[size_t(at)].boosts + pumpkins - 1, runReach);
    };
    const int own = prizeEnd(index, pile);
    for (int p = 0; p < n; ++p) {
        if (tower[size_t(p)].pumpkins == 0 || (p == index && pile > 1)) continue;
        if (p <= index && index <= prizeEnd(p, tower[size_t(p)].pumpkins)) return false;
        if (index < p && p <= own) return false;
    }
    return true;
}

// ---- skins -------------------------------------------------------------------------------------

bool Base::hasGotSkin(int index) { return index >= 0 && size_t(index) < strSkin.size() && strSkin[size_t(index)] == '1'; }

void Base::SetSkinData(int index, bool got) {
    if (index >= 0 && size_t(index) < strSkin.size()) {
        strSkin[size_t(index)] = got ? '1' : '0';
        engine::Settings::SetString("strSkin", strSkin);
    }
    // An open catalogue shows the change at once.
    if (engine::GameObject* panel = engine::Find("SkinSetting"))
        if (auto* catalogue = panel->GetComponent<SkinSetting>()) catalogue->UpdateCells(false);
}

void Base::ShowSkinModel(int id, bool keep) {
    engine::GameObject* list = engine::Find("SkinsList");
    SkinsListInfo* info = list ? list->GetComponent<SkinsListInfo>() : nullptr;
    NowSkinIndex* marker = NowSkinIndex::FindOrCreate(false);
    if (!info || id < 0 || size_t(id) >= info->Skins.size()) return;
    const int now = marker->NowIndex;
    if (now >= 0 && size_t(now) < info->Skins.size() && info->Skins[size_t(now)])
        info->Skins[size_t(now)]->SetActive(false);
    if (GameObject* model = info->Skins[size_t(id)].get()) {
        model->SetActive(true);
        if (auto* effects = model->GetComponent<ActiveSkinEffect>()) effects->ActiveSkin();
    }
    marker->NowIndex = id;
    if (keep) {
        currentSkin = id;
        engine::Settings::SetInt("currentSkin", id);
    }
}

void Base::UISetSkin(int id) { ShowSkinModel(id, true); }

void Base::UITestSkin(int id) { ShowSkinModel(id, false); }

}  // namespace game
