// Materials: a shading mode and named properties (colours, floats, textures) that renderers share by
// pointer, so that changing a shared material recolours every object that uses it (the colour
// schemes work this way). Copy a material (Instance) to change one object alone.
//
// Properties the shaders read: "_Color" (main colour, RGBA), "_SpecColor" (specular colour of lit
// materials), "_Shininess" (0..1, the specular exponent is 128 times it), "_Texture" (main texture,
// multiplied with the colour; "_MainTex" is read as the same property), "_TextureST" (tiling xy and
// offset zw of the texture coordinates), "_Emission" (colour added after lighting).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace engine {

class Material {
public:
    enum class Shading {
        Lit,          // ambient + one directional light, Blinn-Phong highlight
        Unlit,        // the colour (and texture) as it is
    };
    enum class Blend {
        Opaque,       // depth-tested and written, drawn first
        Transparent,  // alpha blending, drawn after the opaque objects from back to front
        Additive,     // added light (glows, sparks), drawn with the transparent objects
    };
    enum class Cull { Back, Front, Off };

    explicit Material(std::string name = "Material", Shading shading = Shading::Lit, Blend blend = Blend::Opaque);
    static std::shared_ptr<Material> Create(std::string name, Shading shading = Shading::Lit,
                                            Blend blend = Blend::Opaque, glm::vec4 color = glm::vec4(1.0f));
    // A copy with the same properties that is changed on its own from now on.
    std::shared_ptr<Material> Instance() const;

    std::string name;
    Shading shading = Shading::Lit;
    Blend blend = Blend::Opaque;
    Cull cull = Cull::Back;
    // Draw order bucket: opaque 2000 and transparent 3000 unless set; lower draws first.
    std::optional<int> renderQueue;
    int queue() const;

    using Value = std::variant<float, glm::vec4, std::shared_ptr<Texture>>;

    bool HasProperty(const std::string& name) const;
    // Reading an absent property (or one of another kind) gives the default: 0, (0,0,0,0) or null; the
    // main colour reads white and "_TextureST" reads (1,1,0,0) until set.
    float GetFloat(const std::string& name) const;
    glm::vec4 GetColor(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    void SetColor(const std::string& name, const glm::vec4& value);
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value);

    // The main colour ("_Color" unless a shader names another property) and the main texture.
    std::string mainColorProperty = "_Color";
    glm::vec4 color() const { return GetColor(mainColorProperty); }
    void SetColor(const glm::vec4& value) { SetColor(mainColorProperty, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_Texture"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_Texture", std::move(t)); }

    // Grows with every change (the renderer and tests use it).
    uint64_t version() const { return version_; }

private:
    static const std::string& Canonical(const std::string& name);
    std::map<std::string, Value> properties_;
    uint64_t version_ = 1;
};

}  // namespace engine
