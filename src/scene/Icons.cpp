#include "scene/Icons.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "art/IconArt.h"
#include "infra/Debug.h"
#include "platform/core/parallel.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

struct IconStore {
    std::map<std::string, std::shared_ptr<engine::Sprite>> made;
    std::set<std::string> missing;
};

IconStore& Store() {
    static IconStore store;
    return store;
}

}  // namespace

std::shared_ptr<engine::Sprite> Icon(const std::string& name) {
    IconStore& s = Store();
    if (auto it = s.made.find(name); it != s.made.end()) return it->second;
    if (s.missing.count(name)) return nullptr;
    const IconArt* art = FindIconArt(name);
    if (!art) {
        Debug::LogWarning("there is no icon named " + name);
        s.missing.insert(name);
        return nullptr;
    }
    // Scenes make every sprite they might show; painting waits until one is really drawn. An icon's
    // name says what it looks like, so a platform may keep its painting for the next run.
    auto texture = engine::Texture::Painted(
        art->width, art->height,
        [art](engine::Texture& t) {
            std::vector<uint8_t> rgba = PaintIcon(*art);
            t.SetPixels(0, 0, art->width, art->height, rgba.data(), true);
        },
        name, true);
    auto sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, name);
    sprite->border = {float(art->border[0]), float(art->border[1]), float(art->border[2]),
                      float(art->border[3])};
    s.made[name] = sprite;
    return sprite;
}

void PaintShownIcons() {
    std::vector<const engine::Texture*> unpainted;
    engine::UISystem::ForEachVisible([&](const engine::UISystem::Visit& v) {
        auto* image = engine::KindCast<engine::Image>(v.graphic);
        if (!image || !image->sprite || !image->sprite->texture) return;
        const engine::Texture* t = image->sprite->texture.get();
        if (!t->painted() && std::find(unpainted.begin(), unpainted.end(), t) == unpainted.end()) unpainted.push_back(t);
    });
    std::vector<std::function<void()>> jobs;
    for (const engine::Texture* t : unpainted) jobs.push_back([t] { t->pixels(); });  // reading paints
    engine::RunInParallel(jobs);
}

}  // namespace game
