// The tower's part of the game scene: the tower object with its tuning, the first platform, the
// pole parent, the drag hint, and the templates the level builder copies (six pools of platforms,
// the finish, the pole segment, the pickups and the items).
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace game {

// The ring all platforms share: outer and inner radius, thickness (a segment's origin is at its
// bottom, so its top, where decals sit, is kThickness above it) and the pole's radius.
inline constexpr float kRingOuter = 8.0f;
inline constexpr float kRingInner = 2.0f;
inline constexpr float kRingThickness = 1.5f;
inline constexpr float kPoleRadius = 2.0f;
inline constexpr float kPoleSegmentHeight = 15.0f;
inline constexpr int kRingSlots = 12;  // a platform's layout: 12 slots of 30 degrees

// Creates the tower object "Base" and everything it owns. The tower reaches the ball, the screens
// and the theme through their singletons and names when it runs.
void BuildTower();
// Hands the tower's shared materials to the colour manager of "colorScheme" as its reference
// materials (ordinary segments, hazard segments, pole), so its palette copies recolour the tower.
void WireTower();

// The one hazard look of every theme: this colour in wide bands between near-black ones (the dark
// band's brightness, 0..1, times the colour).
inline constexpr glm::vec3 kHazardColor{0.76f, 0.05f, 0.08f};
inline constexpr float kHazardDarkBand = 0.08f;

// The materials every ordinary segment, hazard segment and pole segment of the tower draws with;
// the themes hand the tower their own for ordinary segments and poles, never for hazards.
std::shared_ptr<engine::Material> TowerSafeMaterial();
std::shared_ptr<engine::Material> TowerHazardMaterial();
std::shared_ptr<engine::Material> TowerPoleMaterial();

// Fills root with a platform built from a layout of kRingSlots characters, slot k centred at 30 * k degrees:
// 'S' safe, 'F' hazard, '.' gap. Decorations for every theme are added on safe slots, and items
// ('c' coin, 'd' diamond, 'r' crown in `items`, '-' none) above the slots. Tools and tests use it
// to make platforms of their own.
void FillPlatform(engine::GameObject& root, const std::string& layout, const std::string& items = "");

// The template pools as layouts, from easiest to hardest (pool 0 = begin ... 5 = hell).
const char* const* PoolLayouts(int pool, int* count);

}  // namespace game
