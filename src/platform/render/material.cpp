#include "platform/render/material.h"

namespace engine {

Material::Material(std::string n, Shading s, Blend b) : name(std::move(n)), shading(s), blend(b) {
    SetColor("_Color", glm::vec4(1.0f));
    SetColor("_SpecColor", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    SetFloat("_Shininess", 0.078125f);
}

std::shared_ptr<Material> Material::Create(std::string name, Shading shading, Blend blend, glm::vec4 color) {
    auto m = std::make_shared<Material>(std::move(name), shading, blend);
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Material::Instance() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

int Material::queue() const {
    if (renderQueue) return *renderQueue;
    return blend == Blend::Opaque ? 2000 : 3000;
}

const std::string& Material::Canonical(const std::string& n) {
    // Imported materials name their main texture "_MainTex"; the game's own code says "_Texture".
    static const std::string texture = "_Texture";
    return n == "_MainTex" ? texture : n;
}

bool Material::HasProperty(const std::string& n) const { return properties_.count(Canonical(n)) != 0; }

float Material::GetFloat(const std::string& n) const {
    auto it = properties_.find(Canonical(n));
    if (it == properties_.end()) return 0.0f;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return 0.0f;
}

glm::vec4 Material::GetColor(const std::string& n) const {
    auto it = properties_.find(Canonical(n));
    if (it != properties_.end())
        if (auto* c = std::get_if<glm::vec4>(&it->second)) return *c;
    if (n == mainColorProperty) return glm::vec4(1.0f);
    if (n == "_TextureST") return glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    return glm::vec4(0.0f);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
    auto it = properties_.find(Canonical(n));
    if (it == properties_.end()) return nullptr;
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
    return nullptr;
}

void Material::SetFloat(const std::string& n, float v) {
    properties_[Canonical(n)] = v;
    ++version_;
}
void Material::SetColor(const std::string& n, const glm::vec4& v) {
    properties_[Canonical(n)] = v;
    ++version_;
}
void Material::SetTexture(const std::string& n, std::shared_ptr<Texture> v) {
    properties_[Canonical(n)] = std::move(v);
    ++version_;
}

}  // namespace engine
