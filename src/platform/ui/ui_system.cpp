// The UI's frame: the canvas walk shared by drawing and hit testing, the pointer state machine and the
// layout pass.
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/layout_group.h"

namespace engine {

// Turns the tree of canvases into one ordered sequence of visits, each carrying the rectangle,
// alpha and clip inherited on the way down, and answers painting, hit testing and the back search
// from it. The Input hook runs the pointer step and then the back step; both find their target by
// raycast and hand the event to a handler on that object or an ancestor. The Render hook arranges
// the layout groups, and painting asks for the same pass again, which does nothing if it already
// ran that frame. The press in progress and the last arranged frame are kept in one static state
// between calls.
bool GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

namespace UISystem {
namespace {

// Pixels the pointer must move before a press becomes a drag.
constexpr float kDragThreshold = 10.0f;

struct State {
    PointerEventData press;
    bool pressing = false;
    // Starts at -1 so that frame 0 still counts as not arranged.
    long layoutFrame = -1;
};
State& S() {
    static State s;
    return s;
}

struct Walker {
    virtual ~Walker() = default;
    virtual void Graphic(const Visit& v) = 0;
    virtual void EnterMask(const Rect&) {}
    virtual void LeaveMask() {}
};

// The visit is passed by value: what an object changes in it reaches its own graphics and its
// descendants, never its siblings. An object's graphics come before its children's, so children
// land on top, and an inactive object cuts off its whole subtree.
void Walk(GameObject* g, Visit st, bool root, Walker& w) {
    if (!g->activeInHierarchy()) return;
    // The canvas's own rectangle was already resolved by the caller; computing it again here would
    // place it inside itself.
    if (!root)
        if (auto* rt = g->GetComponent<RectTransform>()) {
            Rect r;
            RectFrame f;
            rt->Compute(st.ctx.rect, st.ctx.frame, r, f);
            st.ctx.rect = r;
            st.ctx.frame = f;
        }
    if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled()) {
        // Alpha multiplies down the tree: a group at 0.5 inside another at 0.5 draws at 0.25. The
        // two flags can only be switched off on the way down, not on again.
        st.ctx.alpha *= group->alpha;
        st.interactable = st.interactable && group->interactable;
        st.blocksRaycasts = st.blocksRaycasts && group->blocksRaycasts;
    }
    bool mask = false;
    if (auto* m = g->GetComponent<RectMask2D>(); m && m->enabled()) {
        Rect px = st.ctx.pixelRect();
        // A nested mask can only narrow the clip. The outermost one takes its own rectangle, since
        // there is no earlier clip to intersect with.
        st.clip = st.clipped ? st.clip.Intersect(px) : px;
        st.clipped = true;
        mask = true;
        w.EnterMask(st.clip);
    }
    for (auto& c : g->components()) {
        auto* graphic = KindCast<class Graphic>(c.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        Visit v = st;
        v.graphic = graphic;
        w.Graphic(v);
    }
    for (auto& child : g->children()) Walk(child.get(), st, false, w);
    // Must pair with the EnterMask above, or painting would leave its scissor pushed for
    // everything drawn afterwards.
    if (mask) w.LeaveMask();
}

void WalkCanvases(Walker& w) {
    for (Canvas* canvas : Canvas::Sorted()) {
        RectTransform* rt = RectTransform::Of(canvas->gameObject());
        Visit st;
        rt->Resolve(st.ctx.rect, st.ctx.frame);
        st.ctx.pixelScale = canvas->scaleFactor();
        Walk(canvas->gameObject(), st, true, w);
    }
}

// Looks at this object only, not its ancestors, and stops at the first enabled handler. Returning
// right after the call means the component list is not walked further once the handler has run.
template <class Handler, class F>
void Deliver(GameObject* object, F f) {
    if (!object) return;
    for (auto& c : object->components())
        if (auto* h = KindCast<Handler>(c.get()); h && c->isActiveAndEnabled()) {
            f(*h);
            return;
        }
}

// The object of the first enabled Handler on from or its ancestors.
template <class Handler>
GameObject* HandlerObject(GameObject* from) {
    for (GameObject* g = from; g; g = g->parent())
        for (auto& c : g->components())
            if (KindCast<Handler>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

GameObject* HitObject(glm::vec2 pos) {
    Graphic* g = Raycast(pos);
    return g ? g->gameObject() : nullptr;
}

}  // namespace

void ForEachVisible(const std::function<void(const Visit&)>& f) {
    struct W : Walker {
        const std::function<void(const Visit&)>& f;
        explicit W(const std::function<void(const Visit&)>& fn) : f(fn) {}
        void Graphic(const Visit& v) override { f(v); }
    } w(f);
    WalkCanvases(w);
}

// Visits run in drawing order, so the last match overwrites earlier ones and is the topmost. A
// graphic that takes no raycasts is looked through, leaving the one beneath it to be hit. Alpha is
// not tested, so a fully transparent graphic can still be hit.
Graphic* Raycast(glm::vec2 p) {
    Graphic* top = nullptr;
    ForEachVisible([&](const Visit& v) {
        if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
        if (v.clipped && !v.clip.Contains(p)) return;
        if (v.ctx.pixelRect().Contains(p)) top = v.graphic;
    });
    return top;
}

void ResetPointer() {
    S().press = PointerEventData{};
    S().pressing = false;
}

// Advances one press by one step per call: the down frame picks the targets, later frames move or
// drag, and the first frame without the button held releases and clears the state.
void ProcessPointer() {
    State& s = S();
    PointerEventData& e = s.press;
    glm::vec2 pos = Input::mousePosition();

    if (Input::GetMouseButtonDown(0)) {
        e = PointerEventData{};
        e.position = e.pressPosition = pos;
        s.pressing = true;
        GameObject* hit = HitObject(pos);
        // The press goes to the first object that takes presses, else to the first that takes clicks.
        GameObject* press = HandlerObject<IPointerDownHandler>(hit);
        if (!press) press = HandlerObject<IPointerClickHandler>(hit);
        e.pointerPress = press;
        e.eligibleForClick = true;
        // Looked up separately from the press: on a button inside a scrolling list, the button can
        // take the press while the list becomes the drag target.
        e.pointerDrag = HandlerObject<IDragHandler>(hit);
        Deliver<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        Deliver<IInitializePotentialDragHandler>(
            e.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
        // A release is handled by the next call at the earliest, even if the button is already up
        // again.
        return;
    }
    if (!s.pressing) return;

    // Has to be taken before position is overwritten on the next line.
    e.delta = pos - e.position;
    e.position = pos;
    if (Input::GetMouseButton(0)) {
        GameObject* drag = e.pointerDrag.get();
        // Measured from the press point, not the previous frame, so slow movement adds up: steps
        // of 4 pixels in a straight line start the drag on the third, at 12.
        if (drag && !e.dragging && glm::length(pos - e.pressPosition) >= kDragThreshold) {
            e.dragging = true;
            Deliver<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            // A drag takes the pointer from whatever was pressed: the button under a scrolled list
            // lets go and will not be clicked.
            if (e.pointerPress.get() != drag) {
                Deliver<IPointerUpHandler>(e.pointerPress.get(),
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                e.eligibleForClick = false;
                e.pointerPress = nullptr;
            }
        }
        // Also runs on the frame the drag begins, with that frame's movement only, not the whole
        // distance since the press. A pointer at rest sends nothing.
        if (e.dragging && drag && e.delta != glm::vec2(0.0f))
            Deliver<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
        return;
    }

    // Released (the press may also have ended without a release frame, when input was reset).
    GameObject* press = e.pointerPress.get();
    Deliver<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The click needs the release to resolve to the same object as the press, so sliding off a
    // button before letting go cancels it. Releasing over a child without its own click handler
    // still counts for the parent.
    if (press && e.eligibleForClick && HandlerObject<IPointerClickHandler>(HitObject(pos)) == press)
        Deliver<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        Deliver<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    ResetPointer();
}

void ProcessBack() {
    if (!Input::GetBack()) return;
    std::vector<std::pair<Button*, glm::vec2>> closers;
    ForEachVisible([&](const Visit& v) {
        auto* b = v.graphic->gameObject()->GetComponent<Button>();
        if (b && b->closesBox && b->isActiveAndEnabled() && b->IsInteractable())
            closers.emplace_back(b, v.ctx.pixelRect().center());
    });
    // Drawn last is on top; one under another box's shade is out of a tap's reach, like the box.
    for (auto it = closers.rbegin(); it != closers.rend(); ++it) {
        GameObject* button = it->first->gameObject();
        if (HandlerObject<IPointerClickHandler>(HitObject(it->second)) != button) continue;
        PointerEventData e;
        e.position = e.pressPosition = it->second;
        e.pointerPress = button;
        e.eligibleForClick = true;
        // Marked as used before the click is delivered, so the handler already runs with the back
        // consumed.
        Input::UseBack();
        Deliver<IPointerClickHandler>(button, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        return;
    }
}

void UpdateLayout(bool force) {
    State& s = S();
    if (!force && s.layoutFrame == Time::frameCount()) return;
    // Stamped before arranging, so an unforced call made from within Arrange returns at once.
    s.layoutFrame = Time::frameCount();
    // The enabled groups under a canvas that draws, parents before children so that a nested group
    // sees its final size.
    const std::vector<Canvas*> canvases = Canvas::Sorted();
    // Holds a Ref, not a plain pointer, because arranging one group may remove or disable a later
    // one; each is checked again just before its turn.
    struct Placed {
        int depth;
        Ref<LayoutGroup> group;
    };
    std::vector<Placed> groups;
    for (Component* c : LayoutGroup::enabledList().items()) {
        // Counts the ancestors, so a root object has depth 0. The climb goes on past the first
        // canvas, as both the depth and a drawn canvas further up matter.
        int depth = 0;
        bool drawn = false;
        for (GameObject* g = c->gameObject(); g; g = g->parent(), ++depth)
            if (Canvas* canvas = g->GetComponent<Canvas>())
                drawn = drawn || std::find(canvases.begin(), canvases.end(), canvas) != canvases.end();
        if (drawn) groups.push_back({depth, static_cast<LayoutGroup*>(c)});
    }
    // Stable, so groups of equal depth keep their order in the enabled list.
    std::stable_sort(groups.begin(), groups.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    for (const Placed& p : groups)
        if (LayoutGroup* group = p.group.get(); group && group->isActiveAndEnabled()) group->Arrange();
}

void Paint(DrawList& list) {
    UpdateLayout();
    GlyphAtlas::Get().BeginFrame();
    struct W : Walker {
        DrawList& list;
        explicit W(DrawList& l) : list(l) {}
        void Graphic(const Visit& v) override {
            if (v.ctx.alpha <= 0.0f) return;
            // Skips what lies wholly outside the clip. An empty rectangle would always intersect
            // to nothing, so it is exempted and still gets its Draw call.
            if (v.clipped && v.clip.Intersect(v.ctx.pixelRect()).empty() && !v.ctx.pixelRect().empty())
                return;
            v.graphic->Draw(list, v.ctx);
        }
        // The clip passed in is already intersected with the outer masks.
        void EnterMask(const Rect& clip) override { list.PushScissor(clip); }
        void LeaveMask() override { list.PopScissor(); }
    } w(list);
    WalkCanvases(w);
}

// The pointer goes before the back, so a box closed by this frame's click is judged in its new
// state when the back looks for a button.
void Install() {
    World::Get().SetHook(World::Phase::Input, "ui", [] {
        ProcessPointer();
        ProcessBack();
    });
    World::Get().SetHook(World::Phase::Render, "ui", [] { UpdateLayout(); });
    Draw2D::SetPainter("ui", [](DrawList& list) { Paint(list); });
}

}  // namespace UISystem
}  // namespace engine
