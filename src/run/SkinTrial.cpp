/*
 * Keeps the trial's state and the level of its last offer both in the shared profile fields and in
 * the settings. Due gates an offer, Begin or Decline answers it, and Check later renews or ends
 * the loan. The chosen skin is only read.
 */
#include "run/SkinTrial.h"

#include <algorithm>

#include "config/Config.h"
#include "platform/storage/settings.h"
#include "tower/Base.h"

namespace game {

namespace SkinTrial {

namespace {

void SetState(int state) {
    Base::testedSkinStat = state;
    engine::Settings::SetInt("testedSkinStat", state);
}

bool SkinOpen() {
    const CSV& table = Config::Instance().skindata();
    for (int row = 1; row <= table.length(); ++row)
        if (table.getInt(row, "skinid") == kSkin) return table.getInt(row, "open") >= 1;
    return false;
}

void Wear(int id) {
    // Without a Base nothing is worn, yet the state stands, so a later Check can still dress the
    // ball.
    if (Base* base = Base::Instance()) base->UITestSkin(id);
}

}  // namespace

bool Due() {
    if (Base::testedSkinStat == kWorn || Base::GameMode != 0 || Base::hasGotSkin(kSkin)) return false;
    const int every = std::max(1, Config::Instance().value(Config::SkinTestCount));
    // With a step of 5 and an offer on level 10, level 15 is the first due.
    return Base::currentLevel >= Base::testSkinLevel + every && SkinOpen();
}

void Offered() {
    Base::testSkinLevel = Base::currentLevel;
    engine::Settings::SetInt("testSkinLevel", Base::currentLevel);
}

void Begin() {
    // Stamps the loan's level, which Check compares with the current one.
    Offered();
    SetState(kWorn);
    Wear(kSkin);
}

void Decline() {
    SetState(kOver);
}

void End() {
    SetState(kOver);
    Wear(Base::currentSkin);
}

void Check() {
    if (Base::testedSkinStat != kWorn) return;
    if (Base::currentLevel != Base::testSkinLevel || Base::hasGotSkin(kSkin))
        End();
    else
        Wear(kSkin);
}

}  // namespace SkinTrial

}  // namespace game
