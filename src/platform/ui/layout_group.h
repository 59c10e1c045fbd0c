// Layout groups stack their active children (top to bottom, or left to right) with padding, spacing
// and an alignment, optionally sizing them. They arrange once a frame, at its end, as game engines
// rebuild layouts before drawing: a child added this frame has its place from the next frame on.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides a child's size in a layout group, or takes it out of the layout.
class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement)
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;  // -1: the child's own size
    float preferredHeight = -1.0f;
};

class LayoutGroup : public Component {
    ENGINE_KIND_LIST(LayoutGroup)
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Set the children's size along each axis (otherwise their own size is kept).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // With control, children share out the spare room along the axis (and fill across it).
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange();

protected:
    virtual bool isVertical() const = 0;

private:
    // A child's size along an axis as the layout sees it: its LayoutElement, a text's preferred size,
    // or its rectangle.
    static float PreferredSize(RectTransform& child, int axis);
};

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
protected:
    bool isVertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
protected:
    bool isVertical() const override { return false; }
};

}  // namespace engine
