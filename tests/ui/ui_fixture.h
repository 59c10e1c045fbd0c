// A headless screen for UI tests: a world, a canvas and a pointer that the test moves frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace uitest {

using namespace engine;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        Input::Reset();
        UISystem::ResetPointer();
        Screen::SetSize(540, 960);
    }
    void TearDown() override {
        World::Get().Reset();
        Input::Reset();
        UISystem::ResetPointer();
    }

    // A canvas laid out at 1080x1920 and matched by width: half scale on the 540x960 screen.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* g = GameObject::Create(name);
        Canvas* c = g->AddComponent<Canvas>();
        c->referenceResolution = {1080.0f, 1920.0f};
        c->matchWidthOrHeight = 0.0f;
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A child rectangle centred at (x, y) canvas units from the parent's centre.
    static RectTransform* Place(GameObject* g, glm::vec2 size, glm::vec2 at = {0.0f, 0.0f}) {
        RectTransform* rt = RectTransform::Of(g);
        rt->sizeDelta = size;
        rt->anchoredPosition = at;
        return rt;
    }
    Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 at,
                       int* clicks) {
        GameObject* g = GameObject::Create(name, parent);
        Place(g, size, at);
        g->AddComponent<Image>();
        Button* b = g->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // One frame with the pointer held (or not) at a screen pixel.
    void Frame(bool down, glm::vec2 pixels, float dt = 1.0f / 60.0f) {
        Input::FrameState s;
        s.pointerDown = down;
        s.pointer = pixels;
        Input::BeginFrame(s);
        now_ += dt;
        Time::BeginFrame(dt, now_);
        World::Get().Frame();
    }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame(false, last_);
    }
    void Tap(glm::vec2 pixels) {
        Frame(true, pixels);
        Frame(false, pixels);
        last_ = pixels;
    }
    // Presses at from, moves to `to` over `steps` frames, releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps, bool release = true) {
        Frame(true, from);
        for (int i = 1; i <= steps; ++i) Frame(true, from + (to - from) * (float(i) / float(steps)));
        if (release) Frame(false, to);
        last_ = to;
    }
    // The centre of a rectangle on the screen.
    static glm::vec2 Centre(RectTransform* rt) { return rt->screenRect().center(); }

    double now_ = 0.0;
    glm::vec2 last_{0.0f};
};

}  // namespace uitest
