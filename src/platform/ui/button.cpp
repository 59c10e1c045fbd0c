#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && GroupsAllowInteraction(gameObject());
}

Button::State Button::state() const {
    if (!IsInteractable()) return State::Disabled;
    return down_ ? State::Pressed : State::Normal;
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Button::ApplyTint() {
    Graphic* g = target();
    if (!g) return;
    State s = state();
    g->tint = s == State::Disabled  ? colors.disabledColor
              : s == State::Pressed ? colors.pressedColor
                                    : colors.normalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
    down_ = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    down_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        onClick.Invoke();
    else if (GroupsAllowInteraction(gameObject()))
        onRefused.Invoke();
}

// The look follows interactable changes made by game code during the frame.
void Button::LateUpdate() {
    ApplyTint();
}

void Button::OnDisable() {
    down_ = false;
    ApplyTint();
}

}  // namespace engine
