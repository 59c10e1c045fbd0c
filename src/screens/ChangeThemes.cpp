#include "screens/ChangeThemes.h"

#include <algorithm>

#include <string>

#include "infra/Debug.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "run/mc.h"

namespace game {

namespace {

// The copy is made from an inactive template; it shows at once, and its hooks run now.
engine::GameObject* ShowCopy(const engine::GameObject& templ, engine::GameObject* parent) {
    engine::GameObject* copy = engine::Instantiate(templ, parent);
    copy->SetActive(true);
    return copy;
}

void HideChildren(engine::GameObject* parent) {
    for (const auto& child : parent->children()) child->SetActive(false);
}

}  // namespace

int ChangeThemes::getLevelType(int i) { return i > 15 ? i % 15 : i; }

int ChangeThemes::GlassKind(int i) {
    if (i >= 1 && i <= 4) return 1;
    if ((i >= 11 && i <= 14) || i % 5 == 0) return 2;
    return 0;
}

void ChangeThemes::change(int gameType, int index) {
    mc* ball = mc::Instance();
    if (ball) ball->isGlass = 0;
    m_chooseThemeInstance = nullptr;
    if (m_BackGroundBase) m_BackGroundBase->SetActive(false);

    const int i = getLevelType(index);
    if (ball) {
        // A negative index (a broken table cell) is no multiple of 5 the ball should break as stone.
        const int kind = i >= 0 ? GlassKind(i) : 0;
        if (kind != 0) ball->isGlass = kind;
    }

    Theme* theme = nullptr;
    if (gameType < 1 && i >= 0 && i < int(m_Themes.size())) theme = m_Themes[size_t(i)].get();
    if (gameType == 2 && !m_DigThemes.empty()) {
        const int turn = std::max(0, index / kDigEvery - 1);
        const int pick = m_DigThemes[size_t(turn) % m_DigThemes.size()];
        if (pick >= 0 && pick < int(m_Themes.size())) theme = m_Themes[size_t(pick)].get();
    }
    if (!theme) theme = m_BossTheme.get();
    if (!theme) {
        Debug::LogError("colorScheme: no theme for index " + std::to_string(index) + " and no boss theme");
        return;
    }

    const glm::vec4 zero(0.0f);
    engine::RenderSettings::SetAmbientLight(theme->m_ThemeLight != zero ? theme->m_ThemeLight : theme->m_baseLight);

    if (engine::GameObject* parent = m_BackGroundParent.get()) {
        HideChildren(parent);
        if (theme->m_BackGround) ShowCopy(*theme->m_BackGround, parent);
    }
    // The effect of the theme before goes out even when this theme has none of its own: a hell
    // stage picked from the menu must not keep the menu level's snow.
    if (engine::GameObject* parent = m_EffectParent.get()) {
        HideChildren(parent);
        if (theme->m_Effect) ShowCopy(*theme->m_Effect, parent);
    }
    m_chooseThemeInstance = theme;
}

Theme* ChangeThemes::m_chooseTheme() {
    // Asked for every platform of a build: the scheme's switcher is found among the enabled ones,
    // not by searching the scene.
    for (engine::Component* c : enabledList().items())
        if (c->gameObject()->name == "colorScheme") return static_cast<ChangeThemes*>(c)->m_chooseThemeInstance.get();
    return nullptr;
}

void TextureChanger::Start() {
    if (mat) mat->SetTexture("_Texture", texturte);
}

}  // namespace game
