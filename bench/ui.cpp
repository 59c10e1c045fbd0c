// Cost of the UI: laying out a text (Latin and Chinese), painting a screen of widgets into the canvas
// list, and hit-testing the pointer against it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace engine;

// Both languages share one font size and one 600 by 400 box, so their timings differ only by the
// text passed in.
void Layout(benchmark::State& state, const char* text) {
    TextSettings s;
    s.fontSize = 40;
    s.extents = {600, 400};
    LayoutText(text, s);  // fonts loaded outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, s));
}
void BM_LayoutLatin(benchmark::State& state) {
    Layout(state,
           "Watch a video to revive and keep your <color=#ffffffff>score</color>, or restart the level.");
}
void BM_LayoutChinese(benchmark::State& state) {
    Layout(state, "观看视频复活并保留你的分数，或者重新开始这一关卡，继续挑战更高的关卡！");
}
BENCHMARK(BM_LayoutLatin);
BENCHMARK(BM_LayoutChinese);

// A screen like the game's menus: panels of buttons with captions and counters, a progress bar.
void BuildScreen(int rows) {
    // Clears out what an earlier case left, so the canvas built here is the only one measured.
    World::Get().Reset();
    // Matches the canvas's reference resolution below, so the layout needs no scaling.
    Screen::SetSize(1080, 1920);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>()->referenceResolution = {1080, 1920};
    for (int i = 0; i < rows; ++i) {
        GameObject* b = GameObject::Create("row", root);
        auto* rt = RectTransform::Of(b);
        rt->sizeDelta = {900, 80};
        // Rows are 80 high and 90 apart, leaving gaps of 10: row 0 sits at 900, row 10 at 0 and
        // row 19 at -810.
        rt->anchoredPosition = {0, 900.0f - float(i) * 90.0f};
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        GameObject* caption = GameObject::Create("caption", b);
        RectTransform::Of(caption)->Stretch();
        Text* t = caption->AddComponent<Text>();
        t->text = "Level " + std::to_string(i + 1) + " 关卡";
        t->fontSize = 40;
        GameObject* bar = GameObject::Create("bar", b);
        RectTransform::Of(bar)->sizeDelta = {300, 20};
        Image* fill = bar->AddComponent<Image>();
        fill->type = Image::Type::Filled;
        fill->SetFillAmount(0.5f);
    }
}

void BM_PaintScreen(benchmark::State& state) {
    BuildScreen(int(state.range(0)));
    DrawList list;
    // One paint before the loop keeps first-time work out of the measured iterations.
    UISystem::Paint(list);
    for (auto _ : state) {
        // The same list serves every iteration, so it is emptied first to keep one screen's
        // geometry from piling onto the last.
        list.Clear();
        UISystem::Paint(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    World::Get().Reset();
}
// 20 rows make 40 images, 20 texts and 20 buttons under one canvas.
BENCHMARK(BM_PaintScreen)->Arg(20);

void BM_Raycast(benchmark::State& state) {
    BuildScreen(int(state.range(0)));
    // The middle of the 1080 by 1920 screen; the result is consumed so the compiler cannot drop
    // the call.
    for (auto _ : state) benchmark::DoNotOptimize(UISystem::Raycast({540, 960}));
    World::Get().Reset();
}
BENCHMARK(BM_Raycast)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
