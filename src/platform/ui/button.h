// Buttons: a click calls the onClick listeners while the button is interactable, and the onRefused
// listeners while it is not (so that a control that cannot work now can say why); the target graphic
// is tinted for the normal, pressed and disabled looks.
#pragma once

#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
    ENGINE_KIND_LIST(Button)
    UIEvent onClick;
    // A click while the button itself is not interactable; none while a canvas group above it
    // forbids interaction (a box over it, a screen on its way).
    UIEvent onRefused;
    bool interactable = true;
    // The close button of its box: the player's back (gesture, Escape) taps it while it is the
    // topmost one a tap could reach (see UISystem::ProcessBack).
    bool closesBox = false;
    // Tinted by state; the Graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable, and no canvas group above it forbids it.
    bool IsInteractable() const;
    enum class State { Normal, Pressed, Disabled };
    State state() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Graphic* target() const;
    void ApplyTint();
    bool down_ = false;
};

}  // namespace engine
