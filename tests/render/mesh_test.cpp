// Mesh generators and mesh arrays: shapes closed and facing outwards, the ring sector where the
// tower expects it, and the upload flag that tells the renderer a mesh changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

// Signed volume: positive exactly when the closed surface's faces wind outwards.
float SignedVolume(const Mesh& m) {
    double v = 0;
    auto t = m.triangles();
    const auto& p = m.vertices();
    for (size_t i = 0; i < t.size(); i += 3) v += glm::dot(p[t[i]], glm::cross(p[t[i + 1]], p[t[i + 2]]));
    return float(v / 6.0);
}

// Every edge, matched by position, is used once in each direction: closed and consistently wound.
bool Watertight(const Mesh& m) {
    auto key = [&](uint32_t i) {
        glm::vec3 q = glm::round(m.vertices()[i] * 1e4f);
        return std::to_string(int(q.x)) + "," + std::to_string(int(q.y)) + "," + std::to_string(int(q.z));
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    auto t = m.triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        for (int e = 0; e < 3; ++e) edges[{key(t[i + e]), key(t[i + (e + 1) % 3])}]++;
    for (auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// Every face's winding agrees with its vertex normals, and normals have unit length.
void ExpectNormalsAgree(const Mesh& m, const std::string& what) {
    ASSERT_TRUE(m.Validate()) << what;
    ASSERT_EQ(m.normals().size(), m.vertexCount()) << what;
    ASSERT_EQ(m.uv().size(), m.vertexCount()) << what;
    for (auto& n : m.normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    auto t = m.triangles();
    const auto& p = m.vertices();
    int against = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        glm::vec3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
        glm::vec3 n = m.normals()[t[i]] + m.normals()[t[i + 1]] + m.normals()[t[i + 2]];
        if (glm::dot(face, n) <= 0.0f) ++against;
    }
    EXPECT_EQ(against, 0) << what << ": faces wound against their normals";
}

}  // namespace

TEST(MeshGen, ClosedShapesFaceOutwardsWithTheirVolume) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float volume;      // of the ideal shape
        float tolerance;   // relative, for the faceting
    };
    const float r = 2.0f, h = 3.0f;
    Case cases[] = {
        {"box", MeshGen::Box({1, 2, 3}), 6.0f, 1e-5f},
        {"cylinder", MeshGen::Cylinder(r, h, 64), kPi * r * r * h, 0.01f},
        {"sphere", MeshGen::Sphere(r, 64, 32), 4.0f / 3.0f * kPi * r * r * r, 0.01f},
        {"ring sector", MeshGen::RingSector(1.0f, 2.0f, 30.0f, 90.0f, 0.5f, 32), 0.25f * kPi * 3.0f * 0.5f, 0.01f},
        {"full ring", MeshGen::RingSector(1.0f, 2.0f, 0.0f, 360.0f, 0.5f, 64), kPi * 3.0f * 0.5f, 0.01f},
        {"pie slice", MeshGen::RingSector(0.0f, 2.0f, 0.0f, 45.0f, 1.0f, 16), kPi * 4.0f / 8.0f, 0.01f},
        {"coin", MeshGen::Coin(1.0f, 0.2f, 64), kPi * 0.2f, 0.01f},
        {"cone", MeshGen::Cone(1.0f, 3.0f, 64), kPi * 3.0f / 3.0f, 0.01f},
        {"torus", MeshGen::Torus(2.0f, 0.5f, 64, 32), 2.0f * kPi * kPi * 2.0f * 0.25f, 0.01f},
        {"diamond", MeshGen::Diamond(1.0f, 1.0f, 8), -1.0f, 0.0f},
        {"crown", MeshGen::Crown(1.0f, 0.5f, 5), -1.0f, 0.0f},
        {"pumpkin", MeshGen::Pumpkin(1.0f, 8, 32), -1.0f, 0.0f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNormalsAgree(*c.mesh, c.name);
        float v = SignedVolume(*c.mesh);
        EXPECT_GT(v, 0.0f) << "faces wind inwards";
        // The pickups are open or self-touching shapes; the rest must be closed.
        if (c.volume > 0) {
            EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
            EXPECT_TRUE(Watertight(*c.mesh));
        }
    }
    // The pumpkin keeps its stem apart for a second material.
    EXPECT_EQ(MeshGen::Pumpkin(1.0f)->subMeshCount(), 2);
}

TEST(MeshGen, RingSectorSpansItsAnglesAndRadii) {
    // 30 degrees from 60: every point lies between the radii, the height, and the angles, measured as
    // a Transform turns +Z about +Y.
    auto m = MeshGen::RingSector(1.5f, 2.5f, 60.0f, 30.0f, 0.4f, 6);
    float minA = 1e9f, maxA = -1e9f, minR = 1e9f, maxR = -1e9f;
    for (auto& p : m->vertices()) {
        float a = glm::degrees(std::atan2(p.x, p.z));
        minA = std::min(minA, a);
        maxA = std::max(maxA, a);
        float rr = std::sqrt(p.x * p.x + p.z * p.z);
        minR = std::min(minR, rr);
        maxR = std::max(maxR, rr);
        EXPECT_LE(std::fabs(p.y), 0.2f + 1e-6f);
    }
    EXPECT_NEAR(minA, 60.0f, 1e-3f);
    EXPECT_NEAR(maxA, 90.0f, 1e-3f);
    EXPECT_NEAR(minR, 1.5f, 1e-4f);
    EXPECT_NEAR(maxR, 2.5f, 1e-4f);
    // The same slice built at 0 degrees and turned 60 degrees by a transform lands on the same points.
    auto zero = MeshGen::RingSector(1.5f, 2.5f, 0.0f, 30.0f, 0.4f, 6);
    glm::quat turn = EulerDegrees({0, 60, 0});
    ASSERT_EQ(zero->vertexCount(), m->vertexCount());
    for (size_t i = 0; i < m->vertexCount(); ++i) {
        glm::vec3 d = turn * zero->vertices()[i] - m->vertices()[i];
        EXPECT_LT(glm::length(d), 1e-4f) << i;
    }
    // A negative sweep is the same slice as the positive one that ends where it starts.
    auto back = MeshGen::RingSector(1.5f, 2.5f, 90.0f, -30.0f, 0.4f, 6);
    EXPECT_EQ(back->vertices(), m->vertices());
    // Top faces look up, bottom faces down; nothing else is horizontal.
    int up = 0, down = 0;
    for (auto& n : m->normals()) up += n.y > 0.999f, down += n.y < -0.999f;
    EXPECT_EQ(up, 2 * 7);
    EXPECT_EQ(down, 2 * 7);
    // A full turn has no end faces, a slice has two: 4 vertices each.
    auto full = MeshGen::RingSector(1.5f, 2.5f, 0.0f, 360.0f, 0.4f, 6);
    EXPECT_EQ(m->vertexCount(), full->vertexCount() + 8);
    EXPECT_EQ(m->triangleCount(), size_t(6 * 8 + 4));
}

TEST(MeshGen, QuadFacesTheCameraAndSphereNormalsAreRadial) {
    auto q = MeshGen::Quad(2.0f, 1.0f);
    auto t = q->triangles();
    const auto& p = q->vertices();
    glm::vec3 f = glm::cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
    EXPECT_LT(f.z, 0.0f);  // towards a camera behind it on -Z
    EXPECT_EQ(q->bounds().size(), glm::vec3(2, 1, 0));
    auto s = MeshGen::Sphere(3.0f, 12, 8);
    for (size_t i = 0; i < s->vertexCount(); ++i)
        EXPECT_LT(glm::length(s->normals()[i] - s->vertices()[i] / 3.0f), 1e-4f);
}

TEST(Mesh, ChangesMarkItForUploadAndMoveTheBounds) {
    auto m = MeshGen::Box({2, 2, 2});
    EXPECT_TRUE(m->needsUpload());
    m->MarkUploaded();
    EXPECT_FALSE(m->needsUpload());
    EXPECT_EQ(m->bounds().max(), glm::vec3(1, 1, 1));

    auto v = m->vertices();  // read, change, replace: what the pole clipper does
    for (auto& p : v) p.y += 10.0f;
    m->SetVertices(v);
    EXPECT_TRUE(m->needsUpload());
    EXPECT_EQ(m->bounds().center, glm::vec3(0, 10, 0));
    m->MarkUploaded();
    m->SetTriangles(m->GetTriangles(0), 1);  // a second submesh
    EXPECT_TRUE(m->needsUpload());
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->triangles().size(), 2 * m->GetTriangles(0).size());

    // Arrays that do not fit are refused with a reason rather than drawn wrongly.
    std::string why;
    auto bad = MeshGen::Quad(1, 1);
    bad->SetUV({{0, 0}});
    EXPECT_FALSE(bad->Validate(&why));
    EXPECT_NE(why.find("uv"), std::string::npos);
    bad->SetUV({});
    EXPECT_TRUE(bad->Validate());  // no uv at all is fine
    bad->SetTriangles({0, 1, 9});
    EXPECT_FALSE(bad->Validate(&why));
    EXPECT_NE(why.find("vertex 9"), std::string::npos);
}

TEST(Mesh, MirroringTransformKeepsFacesOutward) {
    auto m = MeshGen::Box({1, 1, 1});
    m->ApplyTransform(glm::scale(glm::mat4(1.0f), glm::vec3(-2, 1, 1)));
    EXPECT_NEAR(SignedVolume(*m), 2.0f, 1e-4f);
    for (auto& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

TEST(MeshFilter, OwnMeshIsACopyAndInstantiateSharesTheMesh) {
    World::Get().Reset();
    auto shared = MeshGen::Cylinder(1, 15, 8);
    GameObject* a = GameObject::Create("pole");
    auto* fa = a->AddComponent<MeshFilter>(shared);
    GameObject* b = Instantiate(*a);
    auto* fb = b->GetComponent<MeshFilter>();
    EXPECT_EQ(fb->sharedMesh(), shared);

    Mesh* own = fb->mesh();  // the copy that gets cut
    own->SetTriangles({});
    EXPECT_NE(fb->sharedMesh(), shared);
    EXPECT_EQ(fb->mesh(), own);  // copied once only
    EXPECT_FALSE(shared->triangles().empty());
    EXPECT_EQ(fa->sharedMesh(), shared);
    World::Get().Reset();
}
