// The immediate-mode label: GUI coordinates from the top-left, drawn into the overlay during OnGUI.
#include "platform/ui/gui.h"
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

struct FpsLabel : Component {
    ENGINE_COMPONENT(FpsLabel)
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 40;
        style.color = {1.0f, 0.5f, 0.0f, 1.0f};
        GUI::Label(Rect(float(Screen::width()) / 2 - 40, 0, 200, 200), "FPS: 60.00, 16.67 ms", style);
    }
};

class Gui : public UiFixture {};

TEST_F(Gui, LabelsDrawFromTheTopLeftOfTheScreen) {
    GameObject::Create("fps")->AddComponent<FpsLabel>();
    Idle();
    Draw2D::Overlay().Clear();
    World::Get().CallOnGUI();
    ASSERT_EQ(GUI::Labels().size(), 1u);
    EXPECT_EQ(GUI::Labels()[0].text, "FPS: 60.00, 16.67 ms");

    const DrawList& overlay = Draw2D::Overlay();
    ASSERT_FALSE(overlay.empty());
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (auto& v : overlay.vertices()) {
        mn = glm::min(mn, v.position);
        mx = glm::max(mx, v.position);
        EXPECT_EQ(v.color, glm::u8vec4(255, 128, 0, 255));
    }
    // Left edge at x = 230; the first line hangs from the top of the 960-pixel screen and wraps
    // inside the 200-pixel-wide box.
    EXPECT_GE(mn.x, 230.0f);
    EXPECT_LE(mx.x, 430.0f);
    EXPECT_LE(mx.y, 960.0f);
    EXPECT_GT(mx.y, 960.0f - 40.0f);
    EXPECT_LT(mn.y, 960.0f - 60.0f);  // two lines of 40
    EXPECT_GT(mn.y, 760.0f);

    // The next frame's OnGUI starts a fresh record.
    Idle();
    World::Get().CallOnGUI();
    EXPECT_EQ(GUI::Labels().size(), 1u);
    Draw2D::Overlay().Clear();
}

}  // namespace
}  // namespace uitest
