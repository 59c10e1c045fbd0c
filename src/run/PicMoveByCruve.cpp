#include "run/PicMoveByCruve.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {

// A widget's place is its rectangle's pivot on the screen (pixels); anything else is its 3D place.
glm::vec3 PlaceOf(engine::Component& c) {
    if (auto* rt = c.GetComponent<engine::RectTransform>()) return glm::vec3(rt->position(), 0.0f);
    return c.transform().position();
}

void MoveTo(engine::Component& c, glm::vec3 p) {
    if (auto* rt = c.GetComponent<engine::RectTransform>())
        rt->SetPosition(glm::vec2(p));
    else
        c.transform().SetPosition(p);
}

void Swell(engine::Component& c, float factor) {
    if (auto* rt = c.GetComponent<engine::RectTransform>())
        rt->localScale *= factor;
    else
        c.transform().SetLocalScale(c.transform().localScale() * factor);
}

}  // namespace

void PicMoveByCruve::calDertaPos() {
    const glm::vec3 here = PlaceOf(*this);
    m_DertaPos = m_targetPos - here;
    m_ZeroPos = here;
}

void PicMoveByCruve::init(int type) {
    calDertaPos();
    _f_time = 0.0f;
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    if (type == 3)
        image->sprite = ticket;
    else if (type == 2)
        image->sprite = sprite;
    else if (type == 1)
        image->sprite = revive;
}

void PicMoveByCruve::Update() {
    _f_time += engine::Time::deltaTime();
    const float t = _f_time * kSpeed;
    const float v = m_picMoveCurve.Evaluate(t);
    // A curve that overshoots leaves the icon where it was until it comes back into range.
    if (v >= 0.0f && v <= 1.0f) MoveTo(*this, m_ZeroPos + m_DertaPos * v);
    if (t > 1.0f) Swell(*this, 1.1f);
    if (t > kSpeed) {
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
    }
}

}  // namespace game
