/*
 * Shows frame rates and recent log lines over the running game. The registered template builds a
 * canvas with a log panel and puts UIDebug on its root, which adds the frame-rate label and picks
 * up the panel's logger. UIFPS refreshes that label from real time, while UILogger redraws its
 * text as lines come in. Fps works apart from the overlay, counting frames over a longer window
 * and painting the result itself in OnGUI.
 */
#include "infra/DebugOverlay.h"

#include <cstdio>

#include "infra/PerformanceRecoder.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/storage/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {
std::string TwoDecimals(const char* format, double a, double b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}
}  // namespace

// ---- UIFPS ------------------------------------------------------------------------------------------

void UIFPS::Awake() {
    // A text widget already on the object keeps its own style; the green one below is made only
    // when there is none, as on the label UIDebug creates.
    _text = GetComponent<engine::Text>();
    if (_text) return;
    engine::Text* t = gameObject()->AddComponent<engine::Text>();
    t->fontSize = 40;
    t->alignment = engine::TextAnchor::MiddleLeft;
    t->color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    t->fontStyle = engine::FontStyle::Bold;
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t->text = "FPS: 99, 99 ms";
    _text = t;
}

// The two figures are not reciprocals: the rate is the mean of the per-frame rates, the
// milliseconds are the interval divided by the frame count. At time scale 1, frames of 0.25 s and
// 0.75 s give (4 + 1.33) / 2 = 2.67 FPS but 1000 / 2 = 500 ms.
void UIFPS::Update() {
    float now = float(engine::Time::realtimeSinceStartup());
    _stepTime = now - _lastFrameTime;
    _leftTime -= _stepTime;
    // A frame of no measurable length adds no rate rather than an infinite one.
    if (_stepTime > 0.0f) _accumultatedTime += engine::Time::timeScale() / _stepTime;
    // Counted before the division below, so the divisor is not zero. _frames starts at 60 and
    // _leftTime at 0, so the first reading divides by 61 and shows 1000 / 61 = 16.39 ms.
    ++_frames;
    _maxTime = std::max(_maxTime, _stepTime);
    if (_leftTime <= 0.0f) {
        if (_text)
            _text->text = TwoDecimals("FPS: %.2f, %.2f ms", _accumultatedTime / float(_frames),
                                      _updateInterval / float(_frames) * 1000.0f);
        _accumultatedTime = 0.0f;
        _maxTime = 0.0f;
        _leftTime = _updateInterval;
        _frames = 0;
    }
    _lastFrameTime = now;
}

const std::string& UIFPS::text() const {
    static const std::string none;
    return _text ? _text->text : none;
}

// ---- UILogger ---------------------------------------------------------------------------------------

void UILogger::Awake() {
    engine::GameObject* child = gameObject()->FindChild("text");
    _text = child ? child->GetComponent<engine::Text>() : nullptr;
    if (_text) _text->text.clear();
}

void UILogger::appendText(const std::string& text) {
    if (_textList.size() >= kMaxLines) _textList.pop_front();
    _textList.push_back(text);
    Redraw();
}

void UILogger::setText(const std::string& text) {
    _textList.clear();
    _textList.push_back(text);
    Redraw();
}

// Lines appended while the panel is hidden stay in _textList and appear with the next append once
// it is active.
void UILogger::Redraw() {
    if (!_text || !_text->gameObject()->activeInHierarchy() || _textList.empty()) return;
    std::string all;
    for (const std::string& line : _textList) all += line + "\n";
    _text->text = std::move(all);
}

// ---- UIDebug ----------------------------------------------------------------------------------------

void UIDebug::Awake() {
    // An "FPS" child that is already there suppresses the label, and _fps then stays null.
    if (!_fps && !gameObject()->FindChild("FPS")) {
        engine::GameObject* label = engine::GameObject::Create("FPS", gameObject());
        engine::RectTransform* rect = engine::RectTransform::Of(label);
        rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};  // the overlay's top-left corner
        rect->sizeDelta = {200.0f, 50.0f};
        rect->anchoredPosition = {150.0f, -120.0f};
        _fps = label->AddComponent<UIFPS>();
    }
    if (!_logger)
        if (engine::GameObject* log = gameObject()->FindChild("Log")) _logger = log->GetComponent<UILogger>();
}

// ---- Fps --------------------------------------------------------------------------------------------

engine::Ref<Fps> Fps::instance;

void Fps::Start() {
    timePassed = 0.0f;
    instance = this;
    PerformanceRecoder::Clear();
}

void Fps::Update() {
    ++m_FrameCount;
    timePassed += engine::Time::deltaTime();
    // The count is at least 1 here and timePassed is above the window, so neither division meets a
    // zero. For example, 101 frames over 2.02 s give 50 FPS and 20 ms.
    if (timePassed > fpsMeasuringDelta) {
        m_FPS = float(m_FrameCount) / timePassed;
        m_FrameTime = 1000.0f / m_FPS;
        m_FrameCount = 0;
        timePassed = 0.0f;
    }
}

std::string Fps::Text() const {
    return TwoDecimals("FPS: %.2f, %.2f ms", m_FPS, m_FrameTime);
}

void Fps::OnGUI() {
    engine::GUIStyle style;
    style.fontSize = 40;
    style.color = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    // The box is 200 wide but starts 40 left of the middle: on a 1080-wide screen it runs from x =
    // 500 to 700.
    float x = float(engine::Screen::width()) / 2.0f - 40.0f;
    engine::GUI::Label(engine::Rect(x, 0.0f, 200.0f, 200.0f), Text(), style);
}

// ---- template ---------------------------------------------------------------------------------------

void RegisterDebugOverlayTemplate() {
    engine::Resources::RegisterTemplate(UIDebug::StaticTypeName, [](engine::GameObject& root) {
        engine::Canvas* canvas = root.AddComponent<engine::Canvas>();
        canvas->sortingOrder = 1000;  // above every screen of the game
        engine::RectTransform::Of(&root);
        engine::GameObject* log = engine::GameObject::Create("Log", &root);
        engine::RectTransform* logRect = engine::RectTransform::Of(log);
        logRect->anchorMin = {0.0f, 0.0f};
        logRect->anchorMax = {1.0f, 0.5f};
        logRect->sizeDelta = {-20.0f, 0.0f};
        engine::GameObject* text = engine::GameObject::Create("text", log);
        engine::RectTransform::Of(text)->Stretch();
        engine::Text* t = text->AddComponent<engine::Text>();
        t->fontSize = 22;
        t->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        t->alignment = engine::TextAnchor::LowerLeft;
        // Shown over the lower half of every screen; it must not take the taps meant for the
        // buttons under it.
        t->raycastTarget = false;
        // Added after the children, because UILogger::Awake looks for "text" and UIDebug::Awake
        // for "Log"; this order lets both be found even if Awake runs inside AddComponent.
        log->AddComponent<UILogger>();
        root.AddComponent<UIDebug>();
    });
}

}  // namespace game
