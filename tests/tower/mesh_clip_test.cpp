// The pole clipper: triangles split along the plane keep their winding and interpolated attributes,
// the keep pass goes by the farthest corner, the split pass stops at its bound, and the component
// cuts once per SetPlane on the frame after it.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "tower/MeshClipFunctions.h"

using namespace game;

namespace {

const glm::mat4 kIdentity(1.0f);

// A unit quad in the xy plane, centred on the origin, uv = position + 0.5.
engine::Mesh UnitQuad(bool withUV = true) {
    engine::Mesh m("quad");
    m.SetVertices({{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}});
    m.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    if (withUV) m.SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

glm::vec3 FaceNormal(const engine::Mesh& m, size_t tri) {
    const auto t = m.triangles();
    const auto& p = m.vertices();
    return glm::cross(p[t[tri + 1]] - p[t[tri]], p[t[tri + 2]] - p[t[tri]]);
}

float Area(const engine::Mesh& m) {
    const auto t = m.triangles();
    float a = 0;
    for (size_t i = 0; i < t.size(); i += 3) a += 0.5f * glm::length(FaceNormal(m, i));
    return a;
}

// A mesh of single triangles given by their corner heights (x spread so no corners are shared).
engine::Mesh Triangles(const std::vector<glm::vec3>& heights) {
    engine::Mesh m("tris");
    std::vector<glm::vec3> v;
    std::vector<uint32_t> t;
    for (size_t k = 0; k < heights.size(); ++k) {
        const float x = float(k) * 10.0f;
        v.push_back({x, heights[k].x, 0});
        v.push_back({x + 1, heights[k].y, 0});
        v.push_back({x + 2, heights[k].z, 1});
        t.insert(t.end(), {uint32_t(3 * k), uint32_t(3 * k + 1), uint32_t(3 * k + 2)});
    }
    m.SetVertices(v);
    m.SetTriangles(t);
    return m;
}

}  // namespace

TEST(MeshClip, QuadAcrossThePlaneKeepsItsUpperHalfWithInterpolatedAttributes) {
    engine::Mesh m = UnitQuad();
    const glm::vec3 before = FaceNormal(m, 0);
    ASSERT_TRUE(MeshClipFunctions::CutMesh(m, kIdentity, M_Plane{0.0f, {1, 0, 0, 0}}));

    // Both triangles were split: two new vertices each, all kept in the vertex list.
    ASSERT_EQ(m.vertexCount(), 8u);
    ASSERT_EQ(m.uv().size(), 8u);
    ASSERT_EQ(m.normals().size(), 8u);
    for (size_t v = 4; v < 8; ++v) {
        const glm::vec3 p = m.vertices()[v];
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
        EXPECT_NEAR(m.uv()[v].x, p.x + 0.5f, 1e-6f) << "uv runs linearly along the split edge";
        EXPECT_NEAR(m.uv()[v].y, 0.5f, 1e-6f);
        EXPECT_NEAR(m.normals()[v].z, -1.0f, 1e-6f);
    }
    // Only the part above the plane stays, wound as before.
    EXPECT_NEAR(Area(m), 0.5f, 1e-5f);
    const auto t = m.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        for (int k = 0; k < 3; ++k) EXPECT_GE(m.vertices()[t[i + k]].y, -1e-6f);
        EXPECT_GT(glm::dot(FaceNormal(m, i), before), 0.0f) << "triangle " << i / 3 << " flipped";
    }
}

TEST(MeshClip, MeshWithoutTextureCoordinatesGetsNone) {
    engine::Mesh m = UnitQuad(false);
    ASSERT_TRUE(MeshClipFunctions::CutMesh(m, kIdentity, M_Plane{0.1f, {1, 0, 0, 0}}));
    EXPECT_TRUE(m.uv().empty());
    EXPECT_EQ(m.normals().size(), m.vertexCount());
}

// Triangles that touch the plane at a corner or lie in it are not split; the keep pass decides each by
// its corner farthest from the plane, the first one on ties. A reference triangle well above keeps
// the result from being empty.
TEST(MeshClip, TrianglesTouchingThePlaneGoByTheirFarthestCorner) {
    struct Case {
        const char* what;
        glm::vec3 heights;
        bool stays;
    };
    const Case cases[] = {
        {"corner on the plane, farthest corner above", {0.0f, -1.0f, 2.0f}, true},
        {"corner on the plane, farthest corner below", {0.0f, -1.0f, 0.5f}, false},
        {"tie between a corner below and one above: the first wins", {-1.0f, 0.0f, 1.0f}, false},
        {"the same tie the other way round", {1.0f, 0.0f, -1.0f}, true},
        {"lying in the plane", {0.0f, 0.0f, 0.0f}, false},
        {"edge on the plane, third corner above", {0.0f, 0.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        engine::Mesh m = Triangles({c.heights, {5.0f, 5.0f, 5.0f}});
        ASSERT_TRUE(MeshClipFunctions::CutMesh(m, kIdentity, M_Plane{0.0f, {1, 0, 0, 0}})) << c.what;
        EXPECT_EQ(m.vertexCount(), 6u) << c.what << ": nothing may be split";
        EXPECT_EQ(m.triangles().size(), c.stays ? 6u : 3u) << c.what;
    }
}

TEST(MeshClip, OnlyTheCrossingEdgeOfACornerOnThePlaneCounts) {
    const M_Plane plane{0.0f, {1, 0, 0, 0}};
    const ContactInfo info = plane.getContactInfo({0, 0, 0}, {1, -1, 0}, {1, 2, 0});
    ASSERT_EQ(info._collideInfos.size(), 1u);
    EXPECT_FALSE(info.hasCollide());
    EXPECT_EQ(info._collideInfos[0].first._v0, glm::vec3(1, -1, 0));
    EXPECT_NEAR(info.Ks[0].second, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(info._collideInfos[0].second.y, 0.0f, 1e-6f);
}

TEST(MeshClip, MeshEntirelyBelowThePlaneStaysUnchanged) {
    engine::Mesh m = UnitQuad();
    const uint64_t version = m.version();
    EXPECT_FALSE(MeshClipFunctions::CutMesh(m, kIdentity, M_Plane{1.0f, {1, 0, 0, 0}}));
    EXPECT_EQ(m.version(), version);
    EXPECT_EQ(m.triangles().size(), 6u);
}

TEST(MeshClip, TurnedPlaneKeepsTheSideAboveItInPlaneSpace) {
    // Turned 90 degrees about z, "up" in plane space is world -x: the left half of the quad stays.
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const M_Plane plane{0.0f, turn};
    engine::Mesh m = UnitQuad();
    ASSERT_TRUE(MeshClipFunctions::CutMesh(m, kIdentity, plane));
    EXPECT_NEAR(Area(m), 0.5f, 1e-5f);
    const auto t = m.triangles();
    for (uint32_t i : t) EXPECT_LE(m.vertices()[i].x, 1e-6f);
}

TEST(MeshClip, PoleSegmentPlacedInTheWorldIsCutAtTheFinishHeight) {
    // The pole segment: 15 tall with its origin at the bottom, placed at world height -30.
    auto cylinder = engine::MeshGen::Cylinder(1.2f, 15.0f, 24);
    engine::Mesh m = *cylinder;
    m.ApplyTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 7.5f, 0)));
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(0, -30.0f, 0));
    ASSERT_TRUE(MeshClipFunctions::CutMesh(m, place, M_Plane{-22.0f, {1, 0, 0, 0}}));
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i : m.triangles()) {
        lo = std::min(lo, m.vertices()[i].y);
        hi = std::max(hi, m.vertices()[i].y);
    }
    EXPECT_NEAR(lo, 8.0f, 1e-4f);
    EXPECT_NEAR(hi, 15.0f, 1e-4f);
}

TEST(MeshClip, SplitPassStopsAtListPosition10001) {
    // 2000 triangles that all straddle the plane: a split one takes nine list positions, so the
    // triangles starting at positions 0, 9, ..., 9999 are split (1112 of them) and the rest are not.
    std::vector<glm::vec3> heights(2000, glm::vec3(-1.0f, -1.0f, 1.0f));
    engine::Mesh m = Triangles(heights);
    ASSERT_TRUE(MeshClipFunctions::CutMesh(m, kIdentity, M_Plane{0.0f, {1, 0, 0, 0}}));
    EXPECT_EQ(m.vertexCount(), 6000u + 2u * 1112u);
    // Split triangles keep their small top part; the unsplit ones go with their first corner (below).
    EXPECT_EQ(m.triangles().size(), 3u * 1112u);
}

TEST(MeshClip, ComponentCutsOnceOnTheFrameAfterTheLastSetPlane) {
    engine::World::Get().Reset();
    engine::Time::Reset();
    auto shared = std::make_shared<engine::Mesh>(UnitQuad());
    engine::GameObject* pole = engine::GameObject::Create("pole");
    pole->AddComponent<engine::MeshFilter>(shared);
    auto* clip = pole->AddComponent<MeshClipFunctions>();
    engine::GameObject* marker = engine::GameObject::Create("Plane");

    clip->SetPlane(0.25f, glm::quat(1, 0, 0, 0));
    clip->SetPlane(0.0f, glm::quat(1, 0, 0, 0));  // replaces the first
    EXPECT_EQ(pole->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 4u) << "no cut before the frame";
    double real = 0;
    auto frame = [&] {
        real += 1.0 / 60.0;
        engine::Time::BeginFrame(1.0f / 60.0f, real);
        engine::World::Get().Frame();
    };
    frame();
    const auto& mesh = pole->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->vertexCount(), 8u);
    EXPECT_NEAR(Area(*mesh), 0.5f, 1e-5f) << "cut at 0, not at 0.25";
    EXPECT_EQ(shared->vertexCount(), 4u) << "the shared template mesh is left alone";
    EXPECT_FALSE(clip->_CutPlane.has_value());
    EXPECT_NEAR(marker->transform().position().y, 0.0f, 1e-6f);
    frame();
    EXPECT_EQ(mesh->vertexCount(), 8u) << "one SetPlane, one cut";
    engine::World::Get().Reset();
}
