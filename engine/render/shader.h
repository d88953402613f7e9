#pragma once

#include <array>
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
// when it cannot be read). A line "//! variants LIGHT_COUNT 9" builds the file as 9 programs, the
// k-th with "#define LIGHT_COUNT k": a loop of a constant length, whose array reads the software
// renderer makes direct rather than gathered per pixel. Each is built when it is first selected.
class Shader : public Asset {
public:
    enum class Blend { Off, Alpha, Add };
    // The uniforms the renderer sets on every draw, found once when a program links.
    enum class Uniform {
        Model,
        View,
        Proj,
        NormalMatrix,
        CameraPos,
        Ambient,
        FogColor,
        FogDensity,
        Time,
        LightCount,
        LightPos,
        LightDir,
        LightColor,
        Skinned,
        Joints,
        Count
    };

    // `name` is the one it is found by ("Hidden/Blit").
    explicit Shader(std::string source, std::string name = {});
    ~Shader() override;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The shader of that name, or null if it does not exist.
    static std::shared_ptr<Shader> find(std::string_view name);

    // The name it was found by ("Hidden/Blit").
    const std::string& shaderName() const { return shaderName_; }
    // Whether it compiles and links here. Without a GL context only the file itself is checked.
    bool isSupported();

    // Which variant use() and everything after it work on (clamped to those there are).
    void selectVariant(int variant);
    int variantCount() const { return int(programs_.size()); }

    // Uses the program; false if it does not build or there is no context.
    bool use();
    // A uniform's location in the current program (-1 when absent), as listed when it linked.
    int location(std::string_view uniform);
    int location(Uniform uniform) const { return program().common[std::size_t(uniform)]; }
    // The current program's name in GL (0 before it is built): what a location found in it is for.
    unsigned programName() const { return program().name; }

    // The view's values (matrices, camera, environment, time) stay in a program from one draw to
    // the next: true when the current program has not had those of the given pass yet, which it
    // then has.
    bool takeView(std::uint64_t pass);

    // Uniform values live in the program, shared by every material of the shader: a material
    // puts back the values the file declares before it sets its own (see Material::apply).
    void restoreDefaults();
    std::uint64_t lastMaterial() const { return program().lastMaterial; }
    void setLastMaterial(std::uint64_t id) { program().lastMaterial = id; }

    Blend blend() const { return blend_; }
    bool zwrite() const { return zwrite_; }
    bool ztest() const { return ztest_; }
    bool cull() const { return cull_; }
    int queue() const { return queue_; }

private:
    static constexpr int kMaxVariants = 16;
    static constexpr int kSampler = -1; // a Default's `components` for a texture sampler
    struct Default {
        int location;
        int components;
        float value[4];
    };
    // One linked program of the file (one per variant) and what is known of it.
    struct Program {
        unsigned name = 0;
        unsigned generation = 0;
        bool failed = false;
        std::map<std::string, int, std::less<>> locations;
        std::vector<Default> defaults;
        std::array<int, std::size_t(Uniform::Count)> common;
        std::uint64_t lastMaterial = 0;
        std::uint64_t viewPass = 0;
        Program() { common.fill(-1); }
    };

    bool build();
    Program& program() { return programs_[std::size_t(current_)]; }
    const Program& program() const { return programs_[std::size_t(current_)]; }

    std::string shaderName_;
    std::string source_;
    Blend blend_ = Blend::Off;
    bool zwrite_ = true, ztest_ = true, cull_ = true;
    int queue_ = 2000;
    bool hasStages_ = false;
    std::string variantDefine_;
    std::vector<Program> programs_{1};
    int current_ = 0;
};

} // namespace eng
