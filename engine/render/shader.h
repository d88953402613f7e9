#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"

namespace eng {

// A GLSL program looked up by name: "Standard" is the file shaders/Standard.glsl under the assets
// folder, "Hidden/Blit" is shaders/Hidden/Blit.glsl. One file holds both stages, each between
// #ifdef VERTEX / #ifdef FRAGMENT and #endif; the "#version 330 core" line is added here.
// Lines beginning with "//!" set render state: "//! blend alpha", "//! blend add", "//! zwrite off",
// "//! ztest off", "//! cull off", "//! queue 3000" (higher draws later; 2000 is opaque). A line
// "//! include Include/Skinning" stands for the text of shaders/Include/Skinning.glsl (a LoadError
// when it cannot be read).
class Shader : public Asset {
public:
    enum class Blend { Off, Alpha, Add };

    explicit Shader(std::string source);
    ~Shader() override;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The shader of that name, or null if it does not exist.
    static std::shared_ptr<Shader> find(std::string_view name);

    // The name it was found by ("Hidden/Blit").
    const std::string& shaderName() const { return shaderName_; }
    // Whether it compiles and links here. Without a GL context only the file itself is checked.
    bool isSupported();

    // Uses the program; false if it does not build or there is no context.
    bool use();
    // A uniform's location in the current program (-1 when absent). Cached by name.
    int location(std::string_view uniform);

    // Uniform values live in the program, shared by every material of the shader: a material
    // puts back the values the file declares before it sets its own (see Material::apply).
    void restoreDefaults();
    std::uint64_t lastMaterial() const { return lastMaterial_; }
    void setLastMaterial(std::uint64_t id) { lastMaterial_ = id; }

    Blend blend() const { return blend_; }
    bool zwrite() const { return zwrite_; }
    bool ztest() const { return ztest_; }
    bool cull() const { return cull_; }
    int queue() const { return queue_; }

private:
    bool build();

    std::string shaderName_;
    std::string source_;
    Blend blend_ = Blend::Off;
    bool zwrite_ = true, ztest_ = true, cull_ = true;
    int queue_ = 2000;
    bool hasStages_ = false;
    bool failed_ = false;
    unsigned program_ = 0;
    unsigned generation_ = 0;
    std::map<std::string, int, std::less<>> locations_;
    static constexpr int kSampler = -1; // a Default's `components` for a texture sampler
    struct Default {
        int location;
        int components;
        float value[4];
    };
    std::vector<Default> defaults_;
    std::uint64_t lastMaterial_ = 0;
};

} // namespace eng
