// Transforms as the physics world reads them: the local values at the start of the last two motion
// frames, and the list of objects moved in a way that can change their heights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

using namespace engine;

namespace {

class Transform_ : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Transform::TrackMoves();
        Begin();
    }
    void TearDown() override { World::Get().Reset(); }
    // Opens a motion frame and names the objects listed since the last one ("name" or "name!" when
    // it was put under another parent).
    std::vector<std::string> Begin() {
        std::vector<Transform::Moved> moved;
        bool everything = false;
        Transform::BeginMotionFrame(moved, everything);
        std::vector<std::string> names;
        for (const auto& m : moved)
            if (auto* g = static_cast<GameObject*>(detail::Resolve(m.object)))
                names.push_back(g->name + (m.reparented ? "!" : ""));
        return names;
    }
};

TEST_F(Transform_, RemembersTheLocalValuesAtTheStartOfTheLastTwoMotionFrames) {
    GameObject* g = GameObject::Create("g");
    Transform& t = g->transform();
    t.SetLocalPosition({1, 0, 0});
    auto x = [&](int back) { return t.LocalAtFrameStart(back).position.x; };
    Begin();
    EXPECT_EQ(x(0), 1.0f);
    EXPECT_EQ(x(1), 0.0f);
    t.SetLocalPosition({2, 0, 0});
    t.SetLocalPosition({3, 0, 0});
    EXPECT_EQ(x(0), 1.0f);  // changes within a frame do not move its start
    Begin();
    EXPECT_EQ(x(0), 3.0f);
    EXPECT_EQ(x(1), 1.0f);
    t.SetLocalPosition({4, 0, 0});
    EXPECT_EQ(x(0), 3.0f);
    EXPECT_EQ(x(1), 1.0f);
    Begin();
    EXPECT_EQ(x(0), 4.0f);
    EXPECT_EQ(x(1), 3.0f);
    Begin();
    EXPECT_EQ(x(0), 4.0f);
    EXPECT_EQ(x(1), 4.0f);
}

TEST_F(Transform_, ListsOnlyChangesThatCanMoveASubtreeUpOrDown) {
    GameObject* tower = GameObject::Create("tower");
    GameObject* platform = GameObject::Create("platform", tower);
    GameObject* other = GameObject::Create("other");
    Begin();

    tower->transform().SetLocalEulerAngles({0, 30, 0});
    platform->transform().SetLocalEulerAngles({0, 10, 0});
    EXPECT_TRUE(Begin().empty()) << "turns about the vertical axis under upright parents";

    tower->transform().SetLocalEulerAngles({0, 30, 5});
    tower->transform().SetLocalEulerAngles({0, 40, 5});
    EXPECT_EQ(Begin(), std::vector<std::string>{"tower"}) << "a tilt, listed once a frame";

    platform->transform().SetLocalEulerAngles({0, 20, 0});
    EXPECT_EQ(Begin(), std::vector<std::string>{"platform"}) << "a turn under a tilted parent";

    tower->transform().SetLocalEulerAngles({0, 0, 0});
    Begin();
    platform->transform().SetLocalPosition({0, 0, 1});
    platform->transform().SetLocalScale({2, 2, 2});
    other->transform().SetLocalPosition({0, 0, 0});  // unchanged: not a move
    EXPECT_EQ(Begin(), std::vector<std::string>{"platform"});

    platform->SetParent(other);
    EXPECT_EQ(Begin(), std::vector<std::string>{"platform!"});
}

}  // namespace
