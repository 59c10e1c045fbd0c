// The skin trial: every few levels the menu lends the vampire for one level, so that a player sees
// its bat form long before the pumpkins have given its pieces. The loan is worn on the level it was
// taken on (restarts included) and given back once that level is won; the chosen skin never changes.
#pragma once

namespace game {

namespace SkinTrial {

constexpr int kSkin = 7;  // the vampire: a Boost turns it into a bat

// The states of "testedSkinStat".
constexpr int kNone = 0;  // never offered
constexpr int kWorn = 1;  // the loan is worn on level "testSkinLevel"
constexpr int kOver = 2;  // the last offer was turned down or its level is won

// The offer stands: the skin is open and not owned, no loan is worn, a normal level is played and
// the level is "SkinTestCount" levels past the one of the last offer.
bool Due();
// The offer is on the screen: the next one comes "SkinTestCount" levels after this level.
void Offered();
// The loan is taken: the vampire is worn from now on, for this level.
void Begin();
void Decline();
// The loan is given back and the chosen skin worn again.
void End();
// At a scene start: a loan whose level was left, or whose skin is owned now, ends; a loan still
// running is worn again (a fresh launch wears the chosen skin first).
void Check();

}  // namespace SkinTrial

}  // namespace game
