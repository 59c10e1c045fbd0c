// Pointer input on the canvas: clicks reach the topmost widget, drags scroll lists without clicking,
// lists glide and spring back, and buttons copied from templates call their copies.
#include "platform/app/app.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

class Clicks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = MakeCanvas()->gameObject();
    }
    GameObject* root = nullptr;
};

TEST_F(Clicks, ATapOnAButtonClicksItOnce) {
    int clicks = 0;
    Button* b = MakeButton(root, "start", {200, 100}, {0, 0}, &clicks);
    glm::vec2 at = Centre(RectTransform::Of(b->gameObject()));
    EXPECT_EQ(at, glm::vec2(270, 480));
    Frame(true, at);
    EXPECT_EQ(clicks, 0);  // the click comes with the release
    Frame(true, at);
    Frame(false, at);
    EXPECT_EQ(clicks, 1);
    Idle(3);
    EXPECT_EQ(clicks, 1);
    Tap({100, 100});  // outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, PressAndReleaseMustBeOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton(root, "a", {200, 100}, {-250, 0}, &a);  // pixels 157.5..207.5 x
    MakeButton(root, "b", {200, 100}, {250, 0}, &b);
    Drag({157, 480}, {400, 480}, 3);  // pressed on a, released on b
    Drag({400, 480}, {157, 480}, 3);
    Drag({157, 480}, {270, 700}, 2);  // released on nothing
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Moving about on the same button is still a click (no scroll view to take a drag).
    Drag({140, 470}, {160, 490}, 4);
    EXPECT_EQ(a, 1);
}

TEST_F(Clicks, TheTopmostWidgetUnderThePointerGetsIt) {
    int below = 0, above = 0;
    MakeButton(root, "under", {400, 400}, {0, 0}, &below);
    Button* over = MakeButton(root, "over", {200, 200}, {0, 0}, &above);
    const glm::vec2 centre(270, 480), edge(180, 480);  // edge: on "under" only

    Tap(centre);
    Tap(edge);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    // A caption on the button: the text is hit and the click goes up to its button.
    GameObject* caption = GameObject::Create("caption", over->gameObject());
    Place(caption, {200, 100})->Stretch();
    caption->AddComponent<Text>()->text = "Start";
    Tap(centre);
    EXPECT_EQ(above, 2);

    // A disabled button still covers what is under it.
    over->interactable = false;
    Tap(centre);
    EXPECT_EQ(above, 2);
    EXPECT_EQ(below, 1);
    over->interactable = true;

    // Widgets that do not take the pointer let it through.
    over->GetComponent<Image>()->raycastTarget = false;
    caption->GetComponent<Text>()->raycastTarget = false;
    Tap(centre);
    EXPECT_EQ(below, 2);
    over->GetComponent<Image>()->raycastTarget = true;
    over->gameObject()->SetActive(false);
    Tap(centre);
    EXPECT_EQ(below, 3);
    over->gameObject()->SetActive(true);

    // A panel later in the hierarchy covers both, unless its group lets the pointer through.
    GameObject* panel = GameObject::Create("modal", root);
    Place(panel, {0, 0})->Stretch();
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    Tap(centre);
    Tap(edge);
    EXPECT_EQ(above, 2);
    EXPECT_EQ(below, 3);
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(above, 3);

    // A canvas sorted higher wins over one sorted lower, whatever the order they were made in.
    int front = 0;
    Canvas* top = MakeCanvas("front", 5);
    MakeButton(top->gameObject(), "front", {100, 100}, {0, 0}, &front);
    root->GetComponent<Canvas>()->sortingOrder = 10;
    Tap(centre);
    EXPECT_EQ(front, 0);
    EXPECT_EQ(above, 4);
    root->GetComponent<Canvas>()->sortingOrder = 0;
    Tap(centre);
    EXPECT_EQ(front, 1);
}

TEST_F(Clicks, CanvasGroupsDisableTheirButtonsAndTintShowsTheState) {
    int clicks = 0;
    GameObject* box = GameObject::Create("box", root);
    Place(box, {600, 600});
    CanvasGroup* group = box->AddComponent<CanvasGroup>();
    Button* b = MakeButton(box, "ok", {200, 100}, {0, 0}, &clicks);
    Image* img = b->GetComponent<Image>();
    glm::vec2 at(270, 480);

    Idle();
    EXPECT_EQ(img->tint, b->colors.normalColor);
    Frame(true, at);
    EXPECT_EQ(b->state(), Button::State::Pressed);
    EXPECT_EQ(img->tint, b->colors.pressedColor);
    Frame(false, at);
    EXPECT_EQ(img->tint, b->colors.normalColor);
    EXPECT_EQ(clicks, 1);

    group->interactable = false;
    Tap(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->state(), Button::State::Disabled);
    EXPECT_EQ(img->tint, b->colors.disabledColor);
    // Made interactable again by game code (an advertisement has loaded): usable at once.
    group->interactable = true;
    Tap(at);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(img->tint, b->colors.normalColor);

    // A button that is itself not interactable tells its refusal listeners instead (the control
    // can say why); one that a group disables tells nobody.
    int refused = 0;
    b->onRefused.AddListener([&] { ++refused; });
    b->interactable = false;
    Tap(at);
    EXPECT_EQ(refused, 1);
    group->interactable = false;
    Tap(at);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Clicks, ListenersCanChangeTheListAndTheScene) {
    int clicks = 0;
    Button* b = MakeButton(root, "yes", {200, 100}, {0, 0}, nullptr);
    // The message box's pattern: every press replaces the listeners, then closes the box.
    b->onClick.AddListener([&] {
        ++clicks;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([&] { clicks += 10; });
        b->gameObject()->SetActive(false);
    });
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    b->gameObject()->SetActive(true);
    Tap({270, 480});
    EXPECT_EQ(clicks, 11);
}

// ---- copies ---------------------------------------------------------------------------------------

struct Cell : Component {
    ENGINE_COMPONENT(Cell)
    int id = 0;
    static inline std::vector<int> pressed;
    void OnPressed(Cell* cell) { pressed.push_back(id * 100 + (cell ? cell->id : -1)); }
};

TEST_F(Clicks, CopiedButtonsCallTheirCopies) {
    Cell::pressed.clear();
    GameObject* list = GameObject::Create("list", root);
    Place(list, {1080, 1920});
    GameObject* templ = GameObject::Create("cell", list);
    Place(templ, {200, 100}, {0, 600});
    templ->AddComponent<Image>();
    Cell* cell = templ->AddComponent<Cell>();
    Button* button = templ->AddComponent<Button>();
    int plain = 0;
    button->onClick.AddListener(cell, &Cell::OnPressed, cell);
    button->onClick.AddListener([&] { ++plain; });  // run-time listener: stays with the template
    templ->SetActive(false);

    for (int i = 1; i <= 2; ++i) {
        GameObject* copy = Instantiate(*templ, list);
        copy->GetComponent<Cell>()->id = i;
        RectTransform::Of(copy)->anchoredPosition = {0, -200.0f * float(i)};
        copy->SetActive(true);
    }
    Tap({270, 480 - 100});  // the first copy
    Tap({270, 480 - 200});  // the second
    EXPECT_EQ(Cell::pressed, (std::vector<int>{101, 202}));
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(button->onClick.listenerCount(), 2u);
}

// ---- scroll views ---------------------------------------------------------------------------------

class Scrolling : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* root = MakeCanvas()->gameObject();
        // A 400x400 view (200x200 pixels at the screen centre) over a column of 12 buttons of 100.
        GameObject* view = GameObject::Create("view", root);
        Place(view, {400, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* c = GameObject::Create("content", view);
        content = RectTransform::Of(c);
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1200};
        auto* layout = c->AddComponent<VerticalLayoutGroup>();
        layout->childControlWidth = layout->childForceExpandWidth = true;
        for (int i = 0; i < 12; ++i) MakeButton(c, "row" + std::to_string(i), {400, 100}, {0, 0}, &clicks[i]);
        scroll->content = content;
        Idle();
    }
    float y() const { return content->anchoredPosition.y; }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks[12] = {};
};

TEST_F(Scrolling, DraggingScrollsAndDoesNotClick) {
    // Row 1 is at pixels 480..530 in y; drag from it upwards by 120 pixels in 6 frames.
    glm::vec2 from(270, 520), to(270, 640);
    Drag(from, to, 6, false);
    // The drag began once the pointer passed the threshold (after the first 20-pixel step); the
    // content followed the pointer from there, in canvas units (two per pixel).
    EXPECT_NEAR(y(), (120.0f - 20.0f) * 2.0f, 0.01f);
    Frame(false, to);
    int total = 0;
    for (int c : clicks) total += c;
    EXPECT_EQ(total, 0);
    // No row looks pressed after the drag took the pointer.
    for (auto& child : content->gameObject()->children())
        EXPECT_EQ(child->GetComponent<Button>()->state(), Button::State::Normal);

    // Released while moving, the list glides on and slows down to a stop.
    float released = y();
    Idle();
    float step1 = y() - released;
    EXPECT_GT(step1, 0.0f);
    Idle();
    float step2 = y() - released - step1;
    EXPECT_GT(step2, 0.0f);
    EXPECT_LT(step2, step1);
    Idle(600);
    EXPECT_EQ(scroll->velocity, glm::vec2(0.0f));
    float rest = y();
    Idle(10);
    EXPECT_EQ(y(), rest);
    EXPECT_LE(rest, 1200.0f - 400.0f + 0.01f);  // never past the end for long

    // A tap on a row after the list has stopped clicks that row.
    content->anchoredPosition.y = 0;
    Idle();
    Tap({270, 555});  // row 0: pixels 530..580
    EXPECT_EQ(clicks[0], 1);
}

TEST_F(Scrolling, PulledPastTheEndItSpringsBack) {
    Drag({270, 500}, {270, 380}, 6);  // downwards: past the top of the list
    EXPECT_LT(y(), 0.0f);
    // The rubber band gives less than the pointer moved.
    EXPECT_GT(y(), -(120.0f - 20.0f) * 2.0f);
    Idle(90);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
    EXPECT_EQ(scroll->velocity.y, 0.0f);

    // Clamped lists stop at their ends at once.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({270, 500}, {270, 380}, 6);
    EXPECT_NEAR(y(), 0.0f, 0.01f);
    Drag({270, 380}, {270, 700}, 4);
    Drag({270, 380}, {270, 700}, 4);
    Drag({270, 380}, {270, 700}, 4);
    Idle(120);
    EXPECT_NEAR(y(), 800.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(y(), 0.0f, 0.01f);
}

TEST_F(Scrolling, TouchingAGlidingListStopsIt) {
    Drag({270, 500}, {270, 620}, 3);
    Idle(2);
    ASSERT_GT(scroll->velocity.y, 0.0f);
    Frame(true, {270, 500});
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    float held = y();
    Idle(5);
    EXPECT_EQ(y(), held);
    // StopMovement ends a glide (the skin list does it when it scrolls to the chosen skin).
    Drag({270, 500}, {270, 620}, 3);
    scroll->StopMovement();
    float placed = y();
    Idle(5);
    EXPECT_EQ(y(), placed);
}

// ---- the real main loop ---------------------------------------------------------------------------

TEST(HeadlessApp, ButtonsClickThroughTheScriptedPointer) {
    World::Get().Reset();
    AppOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    App& app = App::Get();
    ASSERT_TRUE(app.Open(options));
    HeadlessWindow* window = app.headless();
    ASSERT_NE(window, nullptr);

    GameObject* root = GameObject::Create("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    GameObject* g = GameObject::Create("play", root);
    RectTransform::Of(g)->sizeDelta = {300, 120};
    g->AddComponent<Image>();
    int clicks = 0;
    g->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    const float dt = 1.0f / 60.0f;
    app.Step(dt);
    window->SetPointer(true, {270, 480});
    app.Step(dt);
    window->SetPointer(false, {270, 480});
    app.Step(dt);
    EXPECT_EQ(clicks, 1);
    app.Close();
}

}  // namespace
}  // namespace uitest
