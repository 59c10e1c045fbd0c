// The canvas every screen is drawn on, its scaling to the screen (a reference resolution matched by
// width, height or in between), and the two components that act on whole subtrees of it: CanvasGroup
// (alpha, interactable, raycast blocking) and RectMask2D (clips its children to its rectangle).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
    // Screens are laid out at this size; a screen of another size scales everything.
    glm::vec2 referenceResolution{800.0f, 600.0f};
    // 0 scales with the width, 1 with the height, between blends the two (on a log scale, so that a
    // screen twice as wide and half as tall keeps scale 1 at 0.5).
    float matchWidthOrHeight = 0.0f;
    // Expand keeps the whole reference rectangle on the screen instead: the width's scale on a screen
    // narrower than the reference shape, the height's on a wider one, decided again whenever the
    // window changes shape (a resize, full screen, a phone turned on its side).
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // Canvases draw in increasing order; the highest receives the pointer first.
    int sortingOrder = 0;

    // Pixels per canvas unit at the current screen size (of its safe area, see Screen::safeArea).
    float scaleFactor() const;
    // The canvas's size in canvas units: the safe area's.
    glm::vec2 size() const;
    // Where the safe area starts, in canvas units from the screen's bottom-left.
    glm::vec2 origin() const;
    // The outermost canvas draws; a canvas inside another is part of the outer one.
    bool isRootCanvas() const;

    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match,
                          ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    // Enabled root canvases in drawing order.
    static std::vector<Canvas*> Sorted();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    long order_ = 0;  // registration order breaks sortingOrder ties
};

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
};

}  // namespace engine
