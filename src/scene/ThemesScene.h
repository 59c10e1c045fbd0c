// The themes of the game scene: the colour scheme's reference materials and their palettes, sixteen
// themes and the boss theme (materials, backgrounds, effects, ambient light) and the object
// "colorScheme" that applies them.
//
// Theme index -> look (kind: glass 1, stone 2, palette-coloured 0; type: the decorations kept):
//   0 moon base (stone, TaiKong)    1 ice glass (Boli)        2 rose glass (Boli)
//   3 aurora glass (Boli)          4 amber glass (Boli)      5 desert sandstone (stone)
//   6 candy (Cake)                 7 fruit (ShuiGuo)         8 dragon fruit (ShuiGuo_HuoLongGuo)
//   9 nebula (TaiKong)            10 city (stone, ChenShi)  11 marble (stone)
//  12 jade (stone)                13 volcano (stone)        14 glacier (stone)
//  15 neon night city (stone, ChenShi)                      boss: the underworld (palette-coloured)
// Palette-coloured themes leave the platform, hazard and pole materials empty, so the tower keeps its
// own, which the tower hands to the colour manager as platformRef, badassRef and baseCylinderRef
// (WireTower) and the palette of the level recolours.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace game {

// The reference materials of the ball, its trails and the background, and every palette. They are
// assets: made once and shared by every renderer of every scene load, so the ball's objects use
// them directly and a palette copy recolours all of them. The tower's materials are its own.
struct SchemeMaterials {
    using MaterialPtr = std::shared_ptr<engine::Material>;
    MaterialPtr mcRef;            // the ball
    MaterialPtr mcRefTransp;      // the ball's see-through form
    MaterialPtr mcRefSuper;       // the ball's glowing colours
    MaterialPtr backgroundRef;    // the palette's glow behind the tower
    MaterialPtr trailRef;         // the chain trail
    MaterialPtr trailGlobal;      // the boost trail
    // The palettes, ten entries each, in the order of the palette index.
    std::vector<MaterialPtr> mcC, platform, baseCylinder, BadassRefList, background;
};
const SchemeMaterials& ColorSchemeMaterials();

// Registers the theme templates ("Theme0" .. "Theme15", "ThemeBoss", "ThemeBackgroundBase") with
// the resource store; each is built the first time a scene asks for it and then kept.
void RegisterThemeTemplates();

// "colorScheme" with ChangeThemes and colorManager, the background and effect parents. Call it
// before the tower is built, so that the theme is chosen before the tower starts.
void BuildThemes();
// Gives the ball controller its colour manager (mc.colorSchemen) and the colour manager the spot
// under the ball (the sprite object named "spot").
void WireThemes();

}  // namespace game
