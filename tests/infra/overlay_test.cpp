// The development overlays: the self-creating UIDebug with its frame-rate label and log panel, and
// the Fps read-out drawn on screen.
#include "infra/DebugOverlay.h"
#include "infra/LanguageLocalizationManager.h"
#include "infra/PerformanceRecoder.h"
#include "infra_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect_transform.h"

using namespace game;
using infra_test::InfraTest;

namespace {
class Overlay : public InfraTest {};
}  // namespace

TEST_F(Overlay, TheDebugOverlayBuildsItsFrameRateLabelAndFindsItsLog) {
    RegisterInfraTemplates();
    // The templates are registered before this first call, because GetInstance has to build the
    // overlay on demand. The same pointer on the next call shows that nothing is built twice.
    UIDebug* overlay = UIDebug::GetInstance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(UIDebug::GetInstance(), overlay);
    EXPECT_EQ(overlay->gameObject()->parent(), engine::Find("GameManagers"));

    ASSERT_TRUE(overlay->_fps);
    engine::GameObject* fps = overlay->_fps->gameObject();
    EXPECT_EQ(fps->name, "FPS");
    EXPECT_EQ(fps->parent(), overlay->gameObject());
    auto* rect = fps->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Both anchors are the one point (0, 1), so sizeDelta is the label's plain size, 200 by 50,
    // and does not stretch with the parent.
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(rect->anchorMax, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(200.0f, 50.0f));
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(150.0f, -120.0f));
    auto* label = fps->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontSize, 40);
    EXPECT_EQ(label->fontStyle, engine::FontStyle::Bold);
    EXPECT_EQ(label->color, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(label->text, "FPS: 99, 99 ms");

    ASSERT_TRUE(overlay->_logger);
    EXPECT_EQ(overlay->_logger->gameObject()->name, "Log");

    // The interval timer starts at zero: the first frame already shows a reading.
    Frame(0.02f);
    EXPECT_EQ(label->text.rfind("FPS: ", 0), 0u);
    EXPECT_NE(label->text, "FPS: 99, 99 ms");
    EXPECT_NE(label->text.find(" ms"), std::string::npos);
}

TEST_F(Overlay, TheFrameRateLabelAveragesOverItsInterval) {
    auto* fps = engine::GameObject::Create("FPS")->AddComponent<UIFPS>();
    for (int i = 0; i < 3; ++i) Frame(0.25f);  // the first frame shows its reading at once
    Frame(0.25f);
    // Frames 2 to 5 fill the one-second interval at 4 frames per second; the fifth shows it.
    Frame(0.25f);
    // Four frames of 0.25 s make exactly 1 s, as 0.25 has no rounding error in binary: 4 / 1 =
    // 4.00 frames per second and 1000 / 4 = 250.00 ms.
    EXPECT_EQ(fps->text(), "FPS: 4.00, 250.00 ms");
}

TEST_F(Overlay, TheLogPanelKeepsElevenLinesAndDrawsOnlyWhenShown) {
    engine::GameObject* log = engine::GameObject::Create("Log");
    // The child with its Text must exist before UILogger is added, since the panel clears it
    // during AddComponent.
    engine::GameObject* textObject = engine::GameObject::Create("text", log);
    auto* text = textObject->AddComponent<engine::Text>();
    text->text = "left over";
    auto* logger = log->AddComponent<UILogger>();
    EXPECT_EQ(text->text, "") << "cleared when the panel is created";

    // Twelve lines go in and eleven stay: "1", the oldest, is dropped from the front. Each line is
    // drawn with its own trailing newline.
    for (int i = 1; i <= 12; ++i) logger->appendText(std::to_string(i));
    ASSERT_EQ(logger->lines().size(), 11u);
    EXPECT_EQ(text->text, "2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n");

    textObject->SetActive(false);
    logger->setText("only");
    EXPECT_EQ(logger->lines(), std::deque<std::string>{"only"});
    EXPECT_EQ(text->text.substr(0, 2), "2\n") << "a hidden widget is not redrawn";
    textObject->SetActive(true);
    // Drawing uses the whole stored list, so "only", set while the widget was hidden, appears
    // together with the new line.
    logger->appendText("more");
    EXPECT_EQ(text->text, "only\nmore\n");
}

TEST_F(Overlay, TheScreenFrameRateMeasuresEveryTwoSecondsAndDrawsAnOrangeLabel) {
    // One timing is stored first, so that the empty list after the first frame proves a clearing.
    PerformanceRecoder::SetEnd("mc", 70);
    engine::Screen::SetSize(540, 960);
    auto* fps = engine::GameObject::Create("fps")->AddComponent<Fps>();
    Frame(0.125f);
    EXPECT_EQ(Fps::Instance(), fps);
    EXPECT_TRUE(PerformanceRecoder::datas().empty()) << "starting clears the section timings";
    // With the frame above these make 16 frames, 16 * 0.125 = 2.0 s, which is still inside the
    // window; the 17th goes past it and gives 17 / 2.125 = 8.00.
    for (int i = 0; i < 15; ++i) Frame(0.125f);
    EXPECT_EQ(fps->Text(), "FPS: 0.00, 0.00 ms") << "exactly two seconds is not past the window";
    Frame(0.125f);  // 17 frames in 2.125 s
    EXPECT_EQ(fps->Text(), "FPS: 8.00, 125.00 ms");
    EXPECT_EQ(fps->m_FrameCount, 0);

    fps->OnGUI();
    ASSERT_FALSE(engine::GUI::Labels().empty());
    const auto& label = engine::GUI::Labels().back();
    EXPECT_EQ(label.text, "FPS: 8.00, 125.00 ms");
    // The x position follows from the screen width set above: 540 / 2 - 40 = 230.
    EXPECT_EQ(label.rect.x, 540.0f / 2.0f - 40.0f);
    EXPECT_EQ(label.rect.y, 0.0f);
    EXPECT_EQ(label.rect.width, 200.0f);
    EXPECT_EQ(label.style.fontSize, 40);
    EXPECT_EQ(label.style.color, engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
}
