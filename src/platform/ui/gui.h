// The immediate-mode label for OnGUI: text drawn straight onto the screen over the canvas, in GUI
// coordinates (pixels, origin at the top-left, y down), as debug read-outs such as the frame rate use.
#pragma once

#include <string>
#include <vector>

#include "platform/core/rect.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_types.h"

namespace engine {

struct GUIStyle {
    int fontSize = 0;  // 0: the default size
    Color color{0.9f, 0.9f, 0.9f, 1.0f};
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

namespace GUI {
constexpr int kDefaultFontSize = 14;

// Draws into the overlay list (call it from OnGUI).
void Label(const Rect& rect, const std::string& text, const GUIStyle& style = {});

// The labels drawn in this frame's OnGUI (or since BeginFrame), for tests and tools.
struct LabelRecord {
    Rect rect;  // GUI coordinates
    std::string text;
    GUIStyle style;
};
const std::vector<LabelRecord>& Labels();
void BeginFrame();
}  // namespace GUI

}  // namespace engine
