// The colour scheme: picks the theme and the palette of the current level (or hell stage), copies
// the palette's colours into the shared reference materials, so that every renderer using them is
// recoloured at once, and switches the ball between its normal and its glowing colours.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Material;
class SpriteRenderer;
}  // namespace engine

namespace game {

// On the object named "colorScheme", next to ChangeThemes.
class colorManager : public engine::Component {
    ENGINE_COMPONENT(colorManager)
    using MaterialPtr = std::shared_ptr<engine::Material>;
    using Palette = std::vector<MaterialPtr>;

    // Palette entries every list needs: the level's own index is L mod 10.
    static constexpr int kPaletteSize = 10;

    int color = 0;  // palette index in use

    // Reference materials (shared with every renderer that shows them) and their palettes; an
    // entry's "_Color" and "_SpecColor" are what a palette copy takes.
    MaterialPtr mcRef;        // the ball
    Palette mcC;
    MaterialPtr mcRefTransp;  // the ball's see-through material
    MaterialPtr mcRefSuper;   // the ball's glowing colours
    MaterialPtr platformRef;  // ordinary segments
    Palette platform;
    MaterialPtr baseCylinderRef;  // the pole
    Palette baseCylinder;
    MaterialPtr badassRef;  // hazard segments
    Palette BadassRefList;
    MaterialPtr backgroundRef;  // the glow behind the tower
    Palette background;
    MaterialPtr trailRef, trailGlobal;  // the two trails follow the ball's colour

    engine::Ref<engine::SpriteRenderer> spot;  // the spot under the ball

    bool isGlowing = false;
    int shift = 0;  // added to the level for the ball's main colour, one per ChangeColor()

    void Start() override;

    // Chooses the theme and the palette for the current level or hell stage and applies both.
    void ChangeThemes();
    // The next ball colour: re-applies the palette and the derived colours, and tints the spot.
    void ChangeColor();
    // The palette copy of one pair: "_Color", "_SpecColor" and the main colour of matRef from mat.
    static void ChangeColor(engine::Material& matRef, const engine::Material& mat);
    // The ball's glowing colours, and back to the palette's.
    void HuiseOn();
    void HuiseOff();

    // The choice of ChangeThemes() for a level L in a normal run (hellStage 0) or for a hell stage:
    // the gameType and theme index handed to ChangeThemes::change, the palette index and the
    // level's table colour (currentColor; untouched, -1, for a hell stage).
    struct Selection {
        int gameType = 0;
        int index = 0;
        int color = 0;
        int tableColor = -1;
    };
    static Selection Select(int level, int hellStage);

private:
    // The palette entry at index, or null when the list is too short (with an error line naming
    // the list when what is given).
    static const engine::Material* Entry(const Palette& list, int index, const char* what);
    void ApplyPalette();
    void ApplyDerived();
    // "_Color" of the trails from the ball's "_SpecColor", then their main colour from its "_Color".
    void TrailsFromBall();
};

}  // namespace game
