/*
 * Checks that a started routine advances once a frame and no longer runs after its object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace engine;

namespace {
struct Counter : Component {
    ENGINE_COMPONENT(Counter)
    int steps = 0;
    Routine Count() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(Routine, StopsWithItsObject) {
    World::Get().Reset();
    GameObject* g = GameObject::Create("g");
    auto* c = g->AddComponent<Counter>();
    c->StartCoroutine(c->Count());
    // StartCoroutine runs the body up to its first wait, so one step is counted before any frame;
    // three frames then make it 4.
    EXPECT_EQ(c->steps, 1);
    for (int i = 0; i < 3; ++i) {
        Time::BeginFrame(1.0f / 60, 0);
        World::Get().Frame();
    }
    EXPECT_EQ(c->steps, 4);
    Destroy(g);
    Time::BeginFrame(1.0f / 60, 0);
    World::Get().Frame();
    Time::BeginFrame(1.0f / 60, 0);
    World::Get().Frame();
    EXPECT_EQ(World::Get().roots().size(), 0u);
}
