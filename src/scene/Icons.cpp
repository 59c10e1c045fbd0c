#include "scene/Icons.h"

#include <map>
#include <set>

#include "config/CSV.h"
#include "infra/Debug.h"
#include "platform/storage/resources.h"

namespace game {
namespace {

struct IconStore {
    std::map<std::string, std::shared_ptr<engine::Sprite>> loaded;
    std::set<std::string> missing;
    std::unique_ptr<CSV> table;
};

IconStore& Store() {
    static IconStore store;
    return store;
}

}  // namespace

std::shared_ptr<engine::Sprite> Icon(const std::string& name) {
    IconStore& s = Store();
    if (auto it = s.loaded.find(name); it != s.loaded.end()) return it->second;
    if (s.missing.count(name)) return nullptr;
    std::optional<std::string> bytes = engine::Resources::LoadBytes("icons/" + name + ".png");
    std::shared_ptr<engine::Texture> texture;
    if (bytes) texture = engine::Texture::FromMemory(bytes->data(), bytes->size(), name);
    if (!texture) {
        Debug::LogWarning("icon " + name + " is not in the data folder");
        s.missing.insert(name);
        return nullptr;
    }
    auto sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, name);
    if (!s.table) {
        s.table = std::make_unique<CSV>();
        s.table->loadFileFromResources("icons/icons.csv");
    }
    for (int row = 1; row <= s.table->length(); ++row) {
        if (s.table->getString(row, 0) != name) continue;
        sprite->border = {float(s.table->getInt(row, "border_left")), float(s.table->getInt(row, "border_bottom")),
                          float(s.table->getInt(row, "border_right")), float(s.table->getInt(row, "border_top"))};
        break;
    }
    s.loaded[name] = sprite;
    return sprite;
}

void ClearIcons() {
    Store().loaded.clear();
    Store().missing.clear();
    Store().table.reset();
}

}  // namespace game
