/*
 * Keeps a material's parameters in one list and turns them into uniforms and texture bindings when
 * apply() runs. Setters go through slot(), which finds or appends an entry, and getters through
 * find(), so a change reaches GL only at the next apply(). fromJson() fills the list from an
 * asset's text with the same setters, and the loader registered at the end calls it for Assets.
 * Each material's id lets apply() tell whether the shader last held another material's values.
 */
#include "engine/render/material.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/render/gl.h"

namespace eng {

namespace {
std::atomic<std::uint64_t> g_nextMaterialId = 1; // materials are made on a scene's read-ahead worker too
}

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)), id_(g_nextMaterialId++) {}

Material::Property* Material::find(std::string_view name, Kind kind) {
    for (auto& p : properties_)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

const Material::Property* Material::find(std::string_view name, Kind kind) const {
    return const_cast<Material*>(this)->find(name, kind);
}

// The kind is part of the key, so a float and a colour of the same name are two entries. The
// reference lasts only until the next append, which may move the vector's storage.
Material::Property& Material::slot(std::string_view name, Kind kind) {
    if (Property* p = find(name, kind)) return *p;
    properties_.push_back({std::string(name), kind, Vec4(0), nullptr});
    return properties_.back();
}

void Material::setFloat(std::string_view name, float value) {
    slot(name, Kind::Float).value.x = value;
}

float Material::getFloat(std::string_view name, float fallback) const {
    const Property* p = find(name, Kind::Float);
    return p ? p->value.x : fallback;
}

void Material::setColor(std::string_view name, Color c) {
    slot(name, Kind::Color).value = {c.r, c.g, c.b, c.a};
}

Color Material::getColor(std::string_view name, Color fallback) const {
    const Property* p = find(name, Kind::Color);
    return p ? Color{p->value.x, p->value.y, p->value.z, p->value.w} : fallback;
}

// A null texture keeps its entry: textures() leaves it out and apply() binds white for it.
void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    slot(name, Kind::Texture).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    const Property* p = find(name, Kind::Texture);
    return p ? p->texture : nullptr;
}

std::vector<std::shared_ptr<Texture>> Material::textures() const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const Property& p : properties_)
        if (p.kind == Kind::Texture && p.texture) out.push_back(p.texture);
    return out;
}

bool Material::apply() {
    if (!shader_ || !shader_->use()) return false;
    // Uniforms keep their values between draws, so one that another material set and this one does
    // not would leak in without the reset. Entries are never removed, so when this material was
    // also the last, the loop below overwrites all it set before and needs no reset.
    if (shader_->lastMaterial() != id_) {
        shader_->restoreDefaults();
        shader_->setLastMaterial(id_);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Texture::white()->glName());
    int unit = 1;
    const unsigned program = shader_->programName();
    for (auto& p : properties_) {
        if (p.program != program) {
            p.location = shader_->location(p.name);
            p.program = program;
        }
        const int loc = p.location;
        // A name without a location is skipped before it takes a unit: of three textures whose
        // second has none, the first gets unit 1 and the third unit 2.
        if (loc < 0) continue;
        switch (p.kind) {
        case Kind::Float:
            glUniform1f(loc, p.value.x);
            break;
        case Kind::Color:
            glUniform4f(loc, p.value.x, p.value.y, p.value.z, p.value.w);
            break;
        case Kind::Texture:
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, p.texture ? p.texture->glName() : Texture::white()->glName());
            glUniform1i(loc, unit++);
            // Leaves unit 0 active, so that later code binding a texture without choosing a unit
            // does not replace this one.
            glActiveTexture(GL_TEXTURE0);
            break;
        }
    }
    return true;
}

std::shared_ptr<Material> Material::clone() const {
    // The constructor gives the copy an id of its own; the texture pointers are copied, so both
    // materials share the textures.
    auto m = std::make_shared<Material>(shader_);
    m->properties_ = properties_;
    m->name = name;
    return m;
}

std::shared_ptr<Material> Material::fromJson(std::string_view text, std::string_view name) {
    const std::string where = "material '" + std::string(name) + "': ";
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw LoadError(where + Assets::describeJsonError(e));
    }
    if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string())
        throw LoadError(where + "needs a \"shader\" name");
    auto shader = Shader::find(doc["shader"].get<std::string>());
    if (!shader) throw LoadError(where + "shader '" + doc["shader"].get<std::string>() + "' not found");
    auto m = std::make_shared<Material>(shader);
    for (auto& [key, value] : doc.items()) {
        if (key == "shader") continue;
        if (!value.is_object()) throw LoadError(where + "\"" + key + "\" must be an object");
        for (auto& [prop, v] : value.items()) {
            if (key == "floats") {
                if (!v.is_number()) throw LoadError(where + "float '" + prop + "' must be a number");
                m->setFloat(prop, v.get<float>());
            } else if (key == "colors") {
                if (!v.is_array() || v.size() < 3 || v.size() > 4)
                    throw LoadError(where + "colour '" + prop + "' must be [r, g, b] or [r, g, b, a]");
                // Alpha may be left out and is then 1: [1, 0, 0] becomes (1, 0, 0, 1).
                m->setColor(prop, Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                        v.size() == 4 ? v[3].get<float>() : 1.0f});
            } else if (key == "textures") {
                if (!v.is_string()) throw LoadError(where + "texture '" + prop + "' must be an asset path");
                m->setTexture(prop, Assets::load<Texture>(v.get<std::string>()));
            } else {
                throw LoadError(where + "unknown key \"" + key + "\"");
            }
        }
    }
    return m;
}

namespace {
const bool registered = [] {
    Assets::registerLoader<Material>(
        [](const std::filesystem::path&, std::string_view name) {
            return Material::fromJson(Assets::readText(name), name);
        },
        LoaderThreads::Any);
    return true;
}();
} // namespace

} // namespace eng
