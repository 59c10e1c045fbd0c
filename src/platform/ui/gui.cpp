// The immediate-mode label: lays the text out in the flipped rectangle and adds its glyphs to the
// overlay, one pixel per GUI unit.
#include "platform/ui/gui.h"

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/ui/text.h"

namespace engine::GUI {
namespace {
std::vector<LabelRecord>& Records() {
    static std::vector<LabelRecord> records;
    return records;
}
long g_frame = -1;
}  // namespace

void Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    // The records start afresh with each frame's OnGUI.
    if (Time::frameCount() != g_frame) {
        g_frame = Time::frameCount();
        Records().clear();
    }
    Records().push_back({rect, text, style});
    if (text.empty()) return;
    TextSettings s;
    s.fontSize = float(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    s.style = style.fontStyle;
    s.alignment = style.alignment;
    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.extents = rect.size();
    TextLayout layout = LayoutText(text, s);
    GraphicContext ctx;
    ctx.rect = Rect(0, 0, rect.width, rect.height);
    // GUI y runs down from the top of the screen.
    ctx.frame.offset = {rect.x, float(Screen::height()) - rect.y - rect.height};
    DrawTextLayout(Draw2D::Overlay(), layout, {0.0f, 0.0f}, ctx, style.color, Color(1.0f));
}

const std::vector<LabelRecord>& Labels() {
    return Records();
}

void BeginFrame() {
    Records().clear();
    g_frame = Time::frameCount();
}

}  // namespace engine::GUI
