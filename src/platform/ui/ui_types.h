// Small types shared by the UI widgets: colours, the nine text and child anchors, overflow modes.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;  // r, g, b, a in 0..1

// Where text sits in its rectangle, or children in a layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (measured downwards, as text flows).
inline float AnchorDown(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

}  // namespace engine
