// Clip sampling on transform properties of an object and of children found by path, on widgets and
// renderers, the property registry, and clip events.
#include <glm/gtc/epsilon.hpp>

#include "anim_fixture.h"
#include "platform/anim/clip.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace engine;

namespace anim_test {
// A component of a module that registers its own property, as UI and render do. (Outside the
// anonymous namespace: clang flags the macro's unused constant there.)
struct Dial : Component {
    ENGINE_COMPONENT(Dial)
    float level = 0;
};
}  // namespace anim_test

namespace {

using anim_test::Dial;

using Clip = AnimationClip;

// Samples clips onto live objects and checks what reaches their transforms, widgets, materials and
// registered properties. SampleAnimation poses an object in a single call, while a ClipBinding is
// kept between samples and has to notice later children, later registrations and edits to the
// clip. FireClipEvents is tested apart from sampling, on intervals of play time. The tests pass
// each time by hand instead of running frames, and read warnings from the log that the fixture
// catches.
class Clip_ : public AnimWorld {};

TEST_F(Clip_, SamplesTransformPropertiesOfTheObjectAndAChildPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", root);
    GameObject* hand = GameObject::Create("hand", arm);
    root->transform().SetLocalPosition({5, 0, 7});
    hand->transform().SetLocalPosition({0, 3, 0});

    Clip clip("wave");
    // An empty path means the sampled object itself; other paths are child names joined by
    // slashes, starting below that object and without its own name.
    clip.SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 10));
    clip.SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
    clip.SetCurve("arm/hand", "localPosition.x", AnimationCurve::Linear(0, -2, 1, 2));
    clip.SetCurve("arm", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));

    clip.SampleAnimation(*root, 0.25f);
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(5, 2.5f, 7)) << "unkeyed x and z are kept";
    // A quarter of the way from 1 to 3 is 1.5, written here as 2 minus 0.5. In the same sample the
    // hand's x goes from -2 to -1.
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2.0f, 1, 1) - glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(hand->transform().localPosition(), glm::vec3(-1, 3, 0));
    // The angle is read back from a rotation, so it is compared with a tolerance: a quarter of 90
    // is 22.5.
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 22.5f, 1e-3f);

    clip.SampleAnimation(*root, 5.0f);  // past the end: the curves clamp
    EXPECT_EQ(root->transform().localPosition().y, 10.0f);
    EXPECT_EQ(hand->transform().localPosition().x, 2.0f);
}

TEST_F(Clip_, AllThreeAnglesAreWrittenTogether) {
    // Written one at a time, an x of 100 degrees would be read back as 80 with y and z turned
    // by 180, and the next component would land on the wrong rotation.
    GameObject* g = GameObject::Create("spinner");
    Clip clip("tumble");
    clip.SetCurve("", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1, 200));
    clip.SetCurve("", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 40));
    clip.SetCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 20));
    // The x angle is 50, 100 and 150 degrees at these times, so two of the three lie beyond 90,
    // where reading the angles back one by one goes wrong.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        clip.SampleAnimation(*g, t);
        glm::quat want = EulerDegrees(glm::vec3(200, 40, 20) * t);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
        // the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(g->transform().localRotation(), want)), 1.0f, 1e-5f) << "at " << t;
    }
}

TEST_F(Clip_, ActiveFlagFollowsAStepCurve) {
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* root = GameObject::Create("root");
    GameObject* badge = GameObject::Create("badge", root);
    Clip clip("blink");
    // Infinite tangents make the curve hold its value until the next key: on from 0, off from 0.5,
    // on again at 1. A smooth curve would pass through values between on and off.
    clip.SetCurve("badge", "active", AnimationCurve({Keyframe(0, 1, 0, inf), Keyframe(0.5f, 0, inf, inf), Keyframe(1, 1, inf, 0)}));
    clip.SampleAnimation(*root, 0.25f);
    EXPECT_TRUE(badge->activeSelf());
    clip.SampleAnimation(*root, 0.75f);
    EXPECT_FALSE(badge->activeSelf());
    // Finding the child by path must not depend on its being active, or a clip that hides a child
    // could never show it again.
    clip.SampleAnimation(*root, 1.0f);
    EXPECT_TRUE(badge->activeSelf()) << "an inactive child is still found by path";
}

TEST_F(Clip_, MissingChildrenAndUnknownPropertiesAreSkippedAndReportedOnce) {
    GameObject* root = GameObject::Create("root");
    Clip clip("broken");
    clip.SetCurve("nobody", "localPosition.x", AnimationCurve::Constant(0, 1, 4));
    clip.SetCurve("", "noSuchThing.x", AnimationCurve::Constant(0, 1, 4));
    clip.SetCurve("", "localPosition.z", AnimationCurve::Constant(0, 1, 4));
    ClipBinding binding;
    // One binding serves all three samples, because it is what remembers that a bad track has
    // already been reported.
    for (float t : {0.0f, 0.5f, 1.0f}) binding.Sample(clip, *root, t);
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(0, 0, 4)) << "the good track still plays";
    EXPECT_TRUE(Logged("\"nobody\""));
    EXPECT_TRUE(Logged("noSuchThing.x"));
    EXPECT_EQ(log.size(), 2u) << "one warning each, not one a frame";

    // The child appears later: the same binding picks it up.
    GameObject* late = GameObject::Create("nobody", root);
    // A failed lookup must therefore not be final: the binding has to look for the missing child
    // again on later samples.
    binding.Sample(clip, *root, 0.5f);
    EXPECT_EQ(late->transform().localPosition().x, 4.0f);
}


TEST_F(Clip_, PropertiesRegisteredLaterAreBoundAndObjectsWithoutThemSkipped) {
    GameObject* root = GameObject::Create("root");
    GameObject* bare = GameObject::Create("bare", root);
    Dial* dial = root->AddComponent<Dial>();
    Clip clip("turn");
    clip.SetCurve("", "dial.level", AnimationCurve::Linear(0, 0, 1, 8));
    // This child never gets a Dial, so its track stays without a target even once the property is
    // registered.
    clip.SetCurve("bare", "dial.level", AnimationCurve::Linear(0, 0, 1, 8));
    ClipBinding binding;
    binding.Sample(clip, *root, 0.5f);
    EXPECT_EQ(dial->level, 0.0f) << "not registered yet";

    // Both functions return whether the object has a Dial. That answer lets the registry tell a
    // property that is missing on this object from one whose value is 0.
    AnimProperty::Register(
        "dial.level",
        [](const GameObject& o, float& v) {
            auto* d = o.GetComponent<Dial>();
            if (d) v = d->level;
            return d != nullptr;
        },
        [](GameObject& o, float v) {
            auto* d = o.GetComponent<Dial>();
            if (d) d->level = v;
            return d != nullptr;
        });
    // The same binding is used again, so it must pick up the new property without being rebuilt.
    // Halfway from 0 to 8 gives 4.
    binding.Sample(clip, *root, 0.5f);
    EXPECT_EQ(dial->level, 4.0f);
    EXPECT_TRUE(Logged("\"bare\" has nothing to animate")) << "the child without a dial is skipped";
    // Starts at a value the dial never has, so a getter that reports success without writing would
    // be noticed.
    float v = -1;
    EXPECT_TRUE(AnimProperty::Get(*root, "dial.level", v));
    EXPECT_EQ(v, 4.0f);
    EXPECT_FALSE(AnimProperty::Set(*bare, "dial.level", 1.0f));
    EXPECT_TRUE(AnimProperty::Set(*root, "localScale.y", 2.0f));
    EXPECT_EQ(root->transform().localScale().y, 2.0f);
}

TEST_F(Clip_, EditingAClipRebindsIt) {
    GameObject* root = GameObject::Create("root");
    Clip clip("grow");
    clip.SetCurve("", "localPosition.x", AnimationCurve::Constant(0, 1, 1));
    ClipBinding binding;
    binding.Sample(clip, *root, 0.5f);
    // The clip changes after the binding has already resolved its first track. A binding that kept
    // its old list would leave y at 0.
    clip.SetCurve("", "localPosition.y", AnimationCurve::Constant(0, 1, 2));
    binding.Sample(clip, *root, 0.5f);
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 0));
}

TEST_F(Clip_, LengthComesFromKeysAndEventsUnlessSet) {
    Clip clip;
    EXPECT_EQ(clip.length(), 0.0f);
    clip.SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1.5f, 1));
    EXPECT_EQ(clip.length(), 1.5f);
    // The length is the later of the last key and the last event, so an event at 2 extends a clip
    // whose keys end at 1.5.
    clip.AddEvent(2.0f, "end");
    EXPECT_EQ(clip.length(), 2.0f);
    clip.SetLength(3.0f);
    EXPECT_EQ(clip.length(), 3.0f);
}

TEST_F(Clip_, EventsFireInTheirIntervalAcrossLoopsAndPingPong) {
    GameObject* g = GameObject::Create("g");
    Clip clip("beat");
    // Without a set length the last event would end the clip at 0.75, and the rounds below would
    // be shorter than 1.
    clip.SetLength(1.0f);
    std::vector<std::string> fired;
    auto note = [&](GameObject& target, const AnimationEvent& e) { fired.push_back(target.name + ":" + e.functionName); };
    // The later event is added first on purpose: the results below must follow time, not the order
    // of adding.
    clip.AddEvent(0.75f, "b", note);
    clip.AddEvent(0.0f, "a", note);
    clip.AddEvent(0.5f, "silent");  // no callback: skipped

    // The interval starts just below zero so that the event at 0 falls inside it.
    FireClipEvents(clip, *g, -1e-6f, 0.5f, WrapMode::Once);
    EXPECT_EQ(fired, std::vector<std::string>({"g:a"}));
    fired.clear();
    FireClipEvents(clip, *g, 0.5f, 9.0f, WrapMode::Once);
    EXPECT_EQ(fired, std::vector<std::string>({"g:b"})) << "a clip that plays once ends at its length";
    fired.clear();
    // With a round of 1 s the events fall at 0.75, 1, 1.75 and 2, all before 2.1.
    FireClipEvents(clip, *g, 0.5f, 2.1f, WrapMode::Loop);
    EXPECT_EQ(fired, std::vector<std::string>({"g:b", "g:a", "g:b", "g:a"}));
    fired.clear();
    FireClipEvents(clip, *g, 0.5f, 2.1f, WrapMode::PingPong);
    // Forward to 1, back from 1 to 0 (b at 1.25, a at 2), forward again.
    EXPECT_EQ(fired, std::vector<std::string>({"g:b", "g:b", "g:a"}));
    fired.clear();
    FireClipEvents(clip, *g, 0.0f, 1e6f, WrapMode::Loop);
    // Two events have callbacks, so 8 calls allow four rounds at most. Replaying all of the
    // million rounds would stall the frame.
    EXPECT_LE(fired.size(), 8u) << "a huge step replays only a few rounds";
}

}  // namespace

// ---- widgets and renderers ------------------------------------------------------------------------

namespace {

TEST_F(Clip_, AnimatesWidgetRectsColoursFillAndScale) {
    GameObject* root = GameObject::Create("popup");
    auto* rt = root->AddComponent<RectTransform>();
    root->AddComponent<CanvasGroup>();
    GameObject* label = GameObject::Create("label", root);
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    GameObject* bar = GameObject::Create("bar", root);
    bar->AddComponent<RectTransform>();
    auto* image = bar->AddComponent<Image>();

    Clip clip("rise");
    clip.SetCurve("", "anchoredPosition.y", AnimationCurve::Linear(0, 0, 1, 100));
    clip.SetCurve("", "sizeDelta.x", AnimationCurve::Linear(0, 50, 1, 150));
    clip.SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 2));
    clip.SetCurve("", "alpha", AnimationCurve::Linear(0, 1, 1, 0));
    clip.SetCurve("label", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
    clip.SetCurve("bar", "fillAmount", AnimationCurve::Linear(0, 0, 1, 1));
    // Every curve is linear, so the middle gives the mean of its ends: 50 for y, 100 for the
    // width, 1.5 for the scale and 0.5 for the fades and the fill.
    clip.SampleAnimation(*root, 0.5f);

    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, 50));
    EXPECT_EQ(rt->sizeDelta, glm::vec2(100, 100)) << "x animated, y kept";
    EXPECT_EQ(rt->localScale, glm::vec2(1.5f, 1.0f)) << "a widget's scale is its rect's";
    // The same property name means the rect's scale on a widget, so the plain transform underneath
    // must stay at 1.
    EXPECT_EQ(root->transform().localScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_FLOAT_EQ(text->color.a, 0.5f);
    // The test never sets the text's colour, so this red is the default that must survive a write
    // to alpha alone.
    EXPECT_FLOAT_EQ(text->color.r, 50.0f / 255.0f) << "the other channels are kept";
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
}

TEST_F(Clip_, AnimatingARendererColourLeavesTheSharedMaterialAlone) {
    auto shared = Material::Create("platform", Material::Shading::Lit, Material::Blend::Opaque, glm::vec4(1, 1, 1, 1));
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* ra = a->AddComponent<MeshRenderer>(shared);
    auto* rb = b->AddComponent<MeshRenderer>(shared);
    Clip clip("flash");
    clip.SetCurve("", "material._Color.g", AnimationCurve::Linear(0, 1, 1, 0));
    ClipBinding binding;
    binding.Sample(clip, *a, 0.5f);
    // The first write gives this renderer a material of its own. Writing to the shared one would
    // tint the other object too.
    auto own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_FLOAT_EQ(own->color().g, 0.5f);
    EXPECT_FLOAT_EQ(shared->color().g, 1.0f);
    EXPECT_EQ(rb->material(), shared);
    // A fresh copy for each sample would create a material every frame, so the second sample must
    // write into the first copy: 1 minus 0.75 leaves 0.25.
    binding.Sample(clip, *a, 0.75f);
    EXPECT_EQ(ra->material(), own) << "one copy, reused";
    EXPECT_FLOAT_EQ(own->color().g, 0.25f);
}

}  // namespace
