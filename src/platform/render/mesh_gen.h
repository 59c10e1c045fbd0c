// Mesh generators for the game's shapes: the ring-sector platform pieces of the tower, the pole, the
// ball, boxes and quads, and the pickups (coin, diamond, crown, pumpkin) with a cone and a torus.
//
// Conventions shared by every generator: the shape is centred on the origin unless said otherwise; y
// is up; an angle of a degrees points at (sin a, 0, cos a), the direction +Z turned a degrees about
// +Y, the same way Transform rotations turn; front faces wind clockwise seen from outside, so
// cross(b - a, c - a) of a triangle (a, b, c) points out of the shape; normals have unit length;
// texture coordinates run 0..1 over each face group.
#pragma once

#include <memory>

#include "platform/render/mesh.h"

namespace engine::MeshGen {

// A slice of a thick ring, the piece a tower platform is made of: between innerRadius and outerRadius,
// from startDegrees over sweepDegrees (negative sweeps run the other way; at most 360), y from
// -height/2 to +height/2, with `segments` steps along the arc. Top, bottom, outer and inner walls, and
// the two end faces unless the sweep is a full turn. innerRadius 0 gives a pie slice with no inner wall.
std::shared_ptr<Mesh> RingSector(float innerRadius, float outerRadius, float startDegrees, float sweepDegrees,
                                  float height, int segments);

// An upright cylinder (the pole), y from -height/2 to +height/2, with end caps unless caps is false.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, bool caps = true);

// A sphere (the ball): `segments` around, `rings` from pole to pole.
std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);

std::shared_ptr<Mesh> Box(const glm::vec3& size);

// A flat rectangle in the xy plane facing -Z (towards a camera that looks along +Z).
std::shared_ptr<Mesh> Quad(float width, float height);

// A coin: a short cylinder lying along z, so its faces look at the camera.
std::shared_ptr<Mesh> Coin(float radius, float thickness, int segments = 24);

// A cut gem: `facets` sides, a flat table on top, a point at the bottom; y from -height*0.6 to +height*0.4.
std::shared_ptr<Mesh> Diamond(float radius, float height, int facets = 8);

// A crown: a ring band of the given height with `points` spikes rising another height above it; the
// band's bottom is at y = 0.
std::shared_ptr<Mesh> Crown(float radius, float height, int points = 5);

// A pumpkin: a ribbed, squashed sphere (submesh 0) with a stem on top (submesh 1), so each part can
// take its own material.
std::shared_ptr<Mesh> Pumpkin(float radius, int ribs = 8, int segments = 32);

// A cone standing on its base (y = -height/2), point at +height/2.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 24);

// A ring in the xz plane: the tube of minorRadius goes around the y axis at majorRadius.
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int segments = 32, int sides = 12);

}  // namespace engine::MeshGen
