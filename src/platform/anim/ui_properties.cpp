// Properties of UI widgets and renderers: rect position, size and scale, widget and sprite colours,
// fill amounts, canvas group alpha, and a mesh renderer's main material colour.
#include <memory>
#include <unordered_map>

#include "platform/anim/property.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

template <class C>
void RegisterVec2(const char* name, glm::vec2 C::*field) {
    AnimProperty::RegisterGroup(
        name, {"x", "y"},
        [field](const GameObject& o, float* v) {
            auto* c = o.GetComponent<C>();
            if (!c) return false;
            v[0] = (c->*field).x, v[1] = (c->*field).y;
            return true;
        },
        [field](GameObject& o, const float* v) {
            auto* c = o.GetComponent<C>();
            if (!c) return false;
            c->*field = glm::vec2(v[0], v[1]);
            return true;
        });
}

// Animating a renderer's colour must not recolour every object that shares its material, so the
// first write gives the renderer a copy of its own, and later writes reuse that copy.
std::shared_ptr<Material> OwnMaterial(MeshRenderer& r) {
    static std::unordered_map<uint64_t, std::weak_ptr<Material>> made;
    const auto& current = r.material();
    if (!current) return nullptr;
    uint64_t key = (uint64_t(r.id().index) << 32) | r.id().generation;
    auto it = made.find(key);
    if (it != made.end() && it->second.lock() == current) return current;
    if (made.size() > 4096)  // forget copies whose renderers are gone
        for (auto i = made.begin(); i != made.end();) i = i->second.expired() ? made.erase(i) : std::next(i);
    std::shared_ptr<Material> own = current->Instance();
    r.SetMaterial(own);
    made[key] = own;
    return own;
}

}  // namespace

void RegisterUiAnimProperties() {
    RegisterVec2("anchoredPosition", &RectTransform::anchoredPosition);
    RegisterVec2("sizeDelta", &RectTransform::sizeDelta);

    // Widgets ignore the transform's scale and use their rect's, so on a widget the scale tracks go
    // to the rect (z stays with the transform).
    AnimProperty::RegisterGroup(
        "localScale", {"x", "y", "z"},
        [](const GameObject& o, float* v) {
            glm::vec3 s = o.transform().localScale();
            if (auto* rt = o.GetComponent<RectTransform>()) s.x = rt->localScale.x, s.y = rt->localScale.y;
            v[0] = s.x, v[1] = s.y, v[2] = s.z;
            return true;
        },
        [](GameObject& o, const float* v) {
            if (auto* rt = o.GetComponent<RectTransform>()) {
                rt->localScale = glm::vec2(v[0], v[1]);
                glm::vec3 s = o.transform().localScale();
                o.transform().SetLocalScale({s.x, s.y, v[2]});
            } else {
                o.transform().SetLocalScale({v[0], v[1], v[2]});
            }
            return true;
        });

    // The colour of a widget (image or text), else of a sprite renderer.
    AnimProperty::RegisterGroup(
        "color", {"r", "g", "b", "a"},
        [](const GameObject& o, float* v) {
            glm::vec4 c;
            if (auto* g = o.GetComponent<Graphic>())
                c = g->color;
            else if (auto* s = o.GetComponent<SpriteRenderer>())
                c = s->color;
            else
                return false;
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            return true;
        },
        [](GameObject& o, const float* v) {
            glm::vec4 c(v[0], v[1], v[2], v[3]);
            if (auto* g = o.GetComponent<Graphic>())
                g->color = c;
            else if (auto* s = o.GetComponent<SpriteRenderer>())
                s->color = c;
            else
                return false;
            return true;
        });

    AnimProperty::RegisterGroup(
        "material._Color", {"r", "g", "b", "a"},
        [](const GameObject& o, float* v) {
            auto* r = o.GetComponent<MeshRenderer>();
            if (!r || !r->material()) return false;
            glm::vec4 c = r->material()->color();
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            return true;
        },
        [](GameObject& o, const float* v) {
            auto* r = o.GetComponent<MeshRenderer>();
            if (!r) return false;
            auto m = OwnMaterial(*r);
            if (!m) return false;
            m->SetColor(glm::vec4(v[0], v[1], v[2], v[3]));
            return true;
        });

    AnimProperty::Register(
        "fillAmount",
        [](const GameObject& o, float& v) {
            auto* i = o.GetComponent<Image>();
            if (i) v = i->fillAmount();
            return i != nullptr;
        },
        [](GameObject& o, float v) {
            auto* i = o.GetComponent<Image>();
            if (i) i->SetFillAmount(v);
            return i != nullptr;
        });

    AnimProperty::Register(
        "alpha",
        [](const GameObject& o, float& v) {
            auto* g = o.GetComponent<CanvasGroup>();
            if (g) v = g->alpha;
            return g != nullptr;
        },
        [](GameObject& o, float v) {
            auto* g = o.GetComponent<CanvasGroup>();
            if (g) g->alpha = v;
            return g != nullptr;
        });
}

}  // namespace engine
