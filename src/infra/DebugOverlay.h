// Development overlays: UIDebug (a self-creating overlay with a frame-rate label UIFPS and a log
// panel UILogger) and Fps, a second frame-rate read-out drawn straight onto the screen.
#pragma once

#include <deque>
#include <string>

#include "infra/Singletons.h"
#include "platform/ui/text.h"

namespace game {

// Frame rate over an interval of real time, shown in its object's text widget.
class UIFPS : public engine::Component {
    ENGINE_COMPONENT(UIFPS)
    void Awake() override;
    void Update() override;
    const std::string& text() const;

    engine::Ref<engine::Text> _text;
    float _updateInterval = 1.0f;
    float _lastFrameTime = 0.0f;
    float _accumultatedTime = 0.0f;
    float _maxTime = 0.0f;
    float _stepTime = 0.0f;
    float _leftTime = 0.0f;  // 0: the first frame already shows a reading
    int _frames = 60;
};

// The overlay's log panel: the last 11 lines in the text widget of its child "text".
class UILogger : public engine::Component {
    ENGINE_COMPONENT(UILogger)
    static constexpr size_t kMaxLines = 11;
    void Awake() override;
    void appendText(const std::string& text);
    void setText(const std::string& text);
    const std::deque<std::string>& lines() const { return _textList; }

    engine::Ref<engine::Text> _text;

private:
    void Redraw();
    std::deque<std::string> _textList;
};

class UIDebug : public GlobalObject<UIDebug> {
    ENGINE_COMPONENT(UIDebug)
    void Awake() override;

    engine::Ref<UIFPS> _fps;
    engine::Ref<UILogger> _logger;
};

// Frames per second over fpsMeasuringDelta seconds, drawn as an orange label at the top of the screen.
class Fps : public engine::Component {
    ENGINE_COMPONENT(Fps)
    void Start() override;
    void Update() override;
    void OnGUI() override;
    std::string Text() const;
    static Fps* Instance() { return instance.get(); }

    float fpsMeasuringDelta = 2.0f;
    float timePassed = 0.0f;
    int m_FrameCount = 0;
    float m_FPS = 0.0f;
    float m_FrameTime = 0.0f;

private:
    static engine::Ref<Fps> instance;
};

// The template of the overlay: a canvas with the log panel "Log" (and its "text"); the "FPS" label
// is added when the overlay is created.
void RegisterDebugOverlayTemplate();

}  // namespace game
