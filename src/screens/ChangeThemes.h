// Themes: the kinds of theme the platform dressing switches on, the theme records with their
// materials, and the component on "colorScheme" that applies a theme (background, effect, ambient
// light, the ball's glass kind) and publishes the chosen one for the tower and the ball.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Material;
class Texture;
}  // namespace engine

namespace game {

// What the platform dressing keeps of the tagged decorations (see Base::HidePlatformPer).
enum ThemeType : int {
    Defualt = 0,
    Boli = 1,                // glass
    Cake = 2,
    TaiKong = 3,             // space: keeps the "chenshi" pieces
    ChenShi = 4,             // city: keeps the extra hazard pieces "Fail_0"
    ShuiGuo = 5,             // fruit: no walls, fences, signs, lamps or spiders at all
    ShuiGuo_HuoLongGuo = 6,  // dragon fruit: keeps the "dragonfruit" pieces
};

// On each theme template. A material left empty keeps the tower's own (palette-coloured) one.
class Theme : public engine::Component {
    ENGINE_COMPONENT(Theme)
    using ObjectRef = engine::Ref<engine::GameObject>;

    ThemeType m_ThemeType = Defualt;
    ObjectRef m_BackGround;                          // background scenery template (may be absent)
    ObjectRef m_Effect;                              // particle effect template (may be absent)
    std::shared_ptr<engine::Material> m_ClinderMat;  // pole segments (may be absent)
    std::shared_ptr<engine::Material> m_Panzi;       // ordinary segments (may be absent)
    std::shared_ptr<engine::Material> x_Panzi;       // segments tagged "chenshi"
    std::shared_ptr<engine::Material> m_DiePanzi;    // hazard segments (tag "Fail")
    glm::vec4 m_baseLight{0.0f};                     // ambient light when m_ThemeLight is all zero
    glm::vec4 m_ThemeLight{0.0f};
};

// On the object named "colorScheme", next to colorManager.
class ChangeThemes : public engine::Component {
    ENGINE_COMPONENT(ChangeThemes)
    ENGINE_KIND_LIST(ChangeThemes)
    using ObjectRef = engine::Ref<engine::GameObject>;

    static constexpr int kThemeCount = 16;

    ObjectRef m_BackGroundParent;  // parent of the background copies
    ObjectRef m_EffectParent;      // parent of the effect copies
    ObjectRef m_BackGroundBase;    // the default background, hidden once a theme is applied
    engine::Ref<Theme> m_BossTheme;        // challenge levels, and any empty entry of m_Themes
    std::vector<engine::Ref<Theme>> m_Themes;  // by theme index 0..15
    // The digging levels (type 2, every 25th) take these theme indices in turn, so that each looks
    // different from the last; empty: the boss theme like the challenge levels.
    std::vector<int> m_DigThemes;
    static constexpr int kDigEvery = 25;  // the level table's rows of digging levels
    // The theme applied last; empty before the first application.
    engine::Ref<Theme> m_chooseThemeInstance;

    // Applies the theme of a level type (1 or more: the boss theme) and a theme index.
    void change(int gameType, int index);

    // The theme index of a level row or stage colour: i mod 15 above 15, i otherwise, so rows 1..15
    // are themes 1..15 and later rows cycle 1, 2, ..., 14, 0.
    static int getLevelType(int i);
    // The ball's glass kind for a theme index: 1 for 1..4 (glass), 2 for 11..14 and the multiples
    // of 5 (stone), 0 otherwise.
    static int GlassKind(int themeIndex);

    // The chosen theme of the scene's "colorScheme", or null when there is none (yet): readers then
    // keep the default look.
    static Theme* m_chooseTheme();
};

// Puts a texture on a material when it starts (the themes' shared glow and sky textures).
class TextureChanger : public engine::Component {
    ENGINE_COMPONENT(TextureChanger)
    std::shared_ptr<engine::Texture> texturte;
    std::shared_ptr<engine::Material> mat;

    void Start() override;
};

}  // namespace game
