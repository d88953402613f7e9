#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/math/types.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace eng {

// A shader with named float, colour and texture parameters. Loaded from materials/*.json:
//   { "shader": "Standard", "floats": { "_Glossiness": 0.2 },
//     "colors": { "_Color": [1, 0, 0, 1] }, "textures": { "_MainTex": "textures/tile.png" } }
// or made at run time from a shader, owned by whoever made it and freed with that owner.
class Material : public Asset {
public:
    explicit Material(std::shared_ptr<Shader> shader);

    const std::shared_ptr<Shader>& shader() const { return shader_; }

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name, float fallback = 0) const;
    void setColor(std::string_view name, Color value);
    Color getColor(std::string_view name, Color fallback = {}) const;
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Every texture it sets.
    std::vector<std::shared_ptr<Texture>> textures() const;

    // Not saved with a scene, not shown in any list: kept for the image-effect components that
    // make their materials at run time.
    bool hideAndDontSave = false;

    // Uses the shader and uploads every parameter; false when the shader cannot be used.
    // Textures take units 1 and up; unit 0 holds white for any sampler left unset.
    bool apply();
    // A copy with the same shader and parameters.
    std::shared_ptr<Material> clone() const;

    static std::shared_ptr<Material> fromJson(std::string_view text, std::string_view name);

private:
    enum class Kind { Float, Color, Texture };
    struct Property {
        std::string name;
        Kind kind;
        Vec4 value{0};
        std::shared_ptr<Texture> texture;
        // Its location in the program it was last applied with, looked up again for another.
        unsigned program = 0;
        int location = -1;
    };
    Property* find(std::string_view name, Kind kind);
    const Property* find(std::string_view name, Kind kind) const;
    Property& slot(std::string_view name, Kind kind);

    std::shared_ptr<Shader> shader_;
    std::vector<Property> properties_;
    std::uint64_t id_; // which material last set a shader's uniforms
};

} // namespace eng
