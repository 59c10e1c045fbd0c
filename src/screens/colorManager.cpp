/*
 * Recolours a level by writing into shared reference materials rather than into the renderers.
 * ChangeThemes reads the stored level, lets Select choose a theme and one palette index, then runs
 * ApplyPalette followed by ApplyDerived; the derived colours read the ball material, so that order
 * matters. HuiseOn overwrites the ball material with the glowing colours and HuiseOff rebuilds it
 * from the palette, so color must already hold the current choice.
 */
#include "screens/colorManager.h"

#include <string>

#include "config/Config.h"
#include "infra/Debug.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/settings.h"
#include "screens/ChangeThemes.h"
#include "tower/Base.h"

namespace game {

void colorManager::Start() { ChangeThemes(); }

colorManager::Selection colorManager::Select(int level, int hellStage) {
    Selection s;
    // A negative level (a damaged store) reads as palette 0 rather than indexing before the list.
    s.color = level >= 0 ? level % 10 : 0;
    if (hellStage == 0) {
        const CSV& table = Config::Instance().basedata();
        // Theme rows repeat every 300 levels and start at 1: level 304 reads row 5, while its
        // default palette index is 4.
        const int row = level % 300 + 1;
        s.gameType = table.getInt(row, "type");
        s.index = row;
        s.tableColor = table.getInt(row, "color");
        // A table colour of 0 or less keeps the level's own index, so the table can name palettes
        // from 1 up only.
        if (s.tableColor >= 1) s.color = s.tableColor;
    } else {
        const CSV& table = Config::Instance().helldata();
        s.color = 0;
        s.index = table.getInt(hellStage, "color");
        s.gameType = table.getInt(hellStage, "type");
    }
    return s;
}

void colorManager::ChangeThemes() {
    Base::currentLevel = engine::Settings::GetInt("currentLevel", 0);
    const Selection s = Select(Base::currentLevel, Base::GameMode);
    color = s.color;
    // A hell stage has no table colour, so Base::currentColor keeps its earlier value there.
    if (Base::GameMode == 0) Base::currentColor = s.tableColor;

    if (auto* themes = GetComponent<game::ChangeThemes>())
        themes->change(s.gameType, s.index);
    else
        Debug::LogError("colorScheme: no ChangeThemes next to the colour manager");

    ApplyPalette();
    ApplyDerived();
}

void colorManager::ChangeColor() {
    // ApplyPalette does not read shift; the new value reaches the ball's main colour when HuiseOff
    // next runs.
    shift += 1;
    ApplyPalette();
    ApplyDerived();
    if (spot && mcRef) spot->color = mcRef->GetColor("_SpecColor");
}

void colorManager::ChangeColor(engine::Material& matRef, const engine::Material& mat) {
    matRef.SetColor("_Color", mat.GetColor("_Color"));
    matRef.SetColor("_SpecColor", mat.GetColor("_SpecColor"));
    matRef.SetColor(mat.GetColor("_Color"));
}

const engine::Material* colorManager::Entry(const Palette& list, int index, const char* what) {
    // An empty slot counts as missing, like an index past the end. The pointer returned is still
    // owned by the list.
    if (index >= 0 && index < int(list.size()) && list[size_t(index)]) return list[size_t(index)].get();
    // HuiseOff runs every frame: a short list is reported by the selection, not once per frame.
    if (what) Debug::LogError(std::string("colorScheme: the palette ") + what + " has no colour " + std::to_string(index));
    return nullptr;
}

void colorManager::ApplyPalette() {
    const struct {
        const MaterialPtr& ref;
        const Palette& list;
        const char* what;
    } pairs[] = {
        {mcRef, mcC, "mcC"},
        {platformRef, platform, "platform"},
        {baseCylinderRef, baseCylinder, "baseCylinder"},
        {badassRef, BadassRefList, "BadassRefList"},
        {backgroundRef, background, "background"},
    };
    for (const auto& pair : pairs) {
        // A pair without a reference material is skipped, and one without a palette entry keeps
        // its previous colours.
        if (!pair.ref) continue;
        if (const engine::Material* entry = Entry(pair.list, color, pair.what)) ChangeColor(*pair.ref, *entry);
    }
}

void colorManager::ApplyDerived() {
    if (mcRefTransp && mcRefSuper) {
        mcRefTransp->SetColor("_SpecColor", mcRefSuper->GetColor("_SpecColor"));
        // The see-through material takes the glowing "_SpecColor" for both named colours; only its
        // main colour comes from "_Color".
        mcRefTransp->SetColor("_Color", mcRefSuper->GetColor("_SpecColor"));
        mcRefTransp->SetColor(mcRefSuper->GetColor("_Color"));
    }
    TrailsFromBall();
}

void colorManager::TrailsFromBall() {
    if (!mcRef) return;
    for (const MaterialPtr* trail : {&trailRef, &trailGlobal}) {
        if (!*trail) continue;
        (*trail)->SetColor("_Color", mcRef->GetColor("_SpecColor"));
        (*trail)->SetColor(mcRef->GetColor("_Color"));
    }
}

void colorManager::HuiseOn() {
    // Set before the material check, so the flag changes even when there is nothing to recolour.
    isGlowing = true;
    if (!mcRef || !mcRefSuper) return;
    mcRef->SetColor("_Color", mcRefSuper->GetColor("_Color"));
    mcRef->SetColor("_SpecColor", mcRefSuper->GetColor("_SpecColor"));
    mcRef->SetColor(mcRefSuper->GetColor("_Color"));
    TrailsFromBall();
}

void colorManager::HuiseOff() {
    isGlowing = false;
    if (!mcRef) return;
    if (const engine::Material* entry = Entry(mcC, color, nullptr)) {
        mcRef->SetColor("_Color", entry->GetColor("_Color"));
        mcRef->SetColor("_SpecColor", entry->GetColor("_SpecColor"));
    }
    // The main colour follows the level (and the colour changes), not the level's table colour.
    const int level = Base::currentLevel + shift;
    // With level 12 and shift 3 the main colour comes from entry 5, while the two named colours
    // above still come from entry color.
    const int byLevel = level >= 0 ? level % kPaletteSize : 0;
    if (const engine::Material* entry = Entry(mcC, byLevel, nullptr)) mcRef->SetColor(entry->GetColor("_Color"));
    TrailsFromBall();
}

}  // namespace game
