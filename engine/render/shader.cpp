/*
 * Turns one GLSL text into GL programs, one per variant, and remembers what linking revealed about
 * each. The constructor only expands includes and reads the "//!" lines, without touching GL;
 * compiling waits until use() or isSupported() calls build() for the variant picked by
 * selectVariant(). Locations, declared defaults, the last material and the last view pass are kept
 * per program, so the variant has to be selected before any call that reads or sets them. A new GL
 * context generation makes build() forget all of this and start again.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace eng {

namespace {
// The order must match Shader::Uniform, since build() fills common[i] from the i-th name and
// location(Uniform) reads it by the enum's value. The assert below checks only the count, not the
// order.
constexpr const char* kUniformNames[] = {"u_model",    "u_view",       "u_proj",       "u_normalMatrix", "u_cameraPos",
                                         "u_ambient",  "u_fogColor",   "u_fogDensity", "u_time",         "u_lightCount",
                                         "u_lightPos", "u_lightDir",   "u_lightColor", "u_skinned",      "u_joints"};
static_assert(std::size(kUniformNames) == std::size_t(Shader::Uniform::Count));

bool isCommon(std::string_view name) {
    return std::find(std::begin(kUniformNames), std::end(kUniformNames), name) != std::end(kUniformNames);
}

// Returns 0 after logging the error, with the shader object already deleted, so a caller has
// nothing to clean up for a failed stage.
unsigned compileStage(GLenum stage, const std::string& source, const std::string& name,
                      const std::string& variant) {
    const char* define = stage == GL_VERTEX_SHADER ? "#define VERTEX\n" : "#define FRAGMENT\n";
    std::string text = std::string("#version 330 core\n") + define + variant + "#line 1\n" + source;
    const char* src = text.c_str();
    unsigned s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
// A line "//! include Include/Skinning" stands for the text of shaders/Include/Skinning.glsl (read
// through the assets folder; the included text's own includes are not followed).
std::string withIncludes(const std::string& source) {
    constexpr std::string_view kInclude = "//! include ";
    std::istringstream in(source);
    std::string out, line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.starts_with(kInclude)) {
            // Trailing white space is cut because getline leaves the '\r' of a CRLF file on the
            // line, and it would end up in the path.
            std::string part = line.substr(kInclude.size());
            while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())))
                part.pop_back();
            out += Assets::readText("shaders/" + part + ".glsl");
            out += "\n#line " + std::to_string(number + 1); // compile errors keep the file's numbers
        } else {
            out += line;
        }
        out += '\n';
    }
    return out;
}
} // namespace

Shader::Shader(std::string source, std::string name)
    : shaderName_(std::move(name)), source_(withIncludes(source)) {
    // A plain text search: each #ifdef needs exactly one space before the stage's name, or build()
    // refuses the file without compiling it.
    hasStages_ = source_.find("#ifdef VERTEX") != std::string::npos &&
                 source_.find("#ifdef FRAGMENT") != std::string::npos;
    // This reads the expanded source, so "//!" lines inside included files count too. When a key
    // is repeated the last one wins, and unknown keys are ignored.
    std::istringstream in(source_);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("//!")) continue;
        std::istringstream words(line.substr(3));
        std::string key, value;
        words >> key >> value;
        if (key == "blend")
            blend_ = value == "alpha" ? Blend::Alpha : value == "add" ? Blend::Add : Blend::Off;
        else if (key == "zwrite")
            zwrite_ = value != "off";
        else if (key == "ztest")
            ztest_ = value != "off";
        else if (key == "cull")
            cull_ = value != "off";
        else if (key == "queue")
            queue_ = std::atoi(value.c_str());
        else if (key == "variants") {
            // A count that is missing or not a number leaves 0 here and gets the warning.
            // "variants LIGHT_COUNT 9" makes nine programs, with LIGHT_COUNT from 0 to 8.
            int count = 0;
            words >> count;
            if (value.empty() || count < 1 || count > kMaxVariants)
                Log::warning("Shader: '" + line + "' needs a name and a count of 1 to " +
                             std::to_string(kMaxVariants) + "; built as one program");
            else {
                variantDefine_ = value;
                programs_.resize(std::size_t(count));
            }
        }
    }
}

Shader::~Shader() {
    // A name from an earlier context generation is not deleted, as the current context may have
    // given the same number to another object.
    for (const Program& p : programs_)
        if (p.name && p.generation == gl::generation()) glDeleteProgram(p.name);
}

void Shader::selectVariant(int variant) {
    // With nine variants, 12 selects 8 and -1 selects 0. There is always at least one program, so
    // the upper bound never falls below 0.
    current_ = std::clamp(variant, 0, int(programs_.size()) - 1);
}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    std::string path = "shaders/" + std::string(name) + ".glsl";
    if (!Assets::exists(path)) return nullptr;
    try {
        return Assets::load<Shader>(path);
    } catch (const LoadError& e) {
        if (Assets::makingAhead()) throw; // the load reports it, once
        Log::error(e.what());
        return nullptr;
    }
}

// Builds the selected variant unless it is already linked in this context. A failure is remembered
// in the program, so a broken shader that is used every frame is compiled and logged once per
// context generation.
bool Shader::build() {
    Program& prog = program();
    if (prog.name && prog.generation == gl::generation()) return true;
    // The old names went with their context, so they are dropped without a GL delete. Clearing
    // failed gives the shader another try in the new context.
    if (prog.generation != gl::generation()) {
        prog.name = 0;
        prog.failed = false;
        prog.locations.clear();
        prog.common.fill(-1);
    }
    if (prog.failed || !hasStages_) return false;
    prog.generation = gl::generation();
    const std::string variant =
        variantDefine_.empty() ? std::string() : "#define " + variantDefine_ + " " + std::to_string(current_) + "\n";
    const std::string name = variant.empty() ? shaderName_ : shaderName_ + " (" + variantDefine_ + " " + std::to_string(current_) + ")";
    unsigned vs = compileStage(GL_VERTEX_SHADER, source_, name, variant);
    unsigned fs = vs ? compileStage(GL_FRAGMENT_SHADER, source_, name, variant) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        prog.failed = true;
        return false;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute bindings take effect only at link time, so they come before glLinkProgram. These
    // slots are the same for every shader.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_uv");
    glBindAttribLocation(p, 3, "a_color");
    glLinkProgram(p);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error("Shader " + name + " does not link: " + log);
        glDeleteProgram(p);
        prog.failed = true;
        return false;
    }
    prog.name = p;
    // The declared values of the float parameters, as linked.
    prog.defaults.clear();
    // A freshly linked program holds no material's or view's values, so both marks return to 0 and
    // the next draw sets everything again.
    prog.lastMaterial = 0;
    prog.viewPass = 0;
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(p, GLuint(i), sizeof name, &length, &size, &type, name);
        // Every uniform's location is known from the link on, so the first frame that sets one
        // (the first outline, the first skinned draw) looks nothing up and stores nothing.
        std::string_view declared(name, std::size_t(std::max(length, 0)));
        // GL reports an array as "u_lightPos[0]". Its location is stored under that name and under
        // "u_lightPos", the form that kUniformNames uses.
        const int at = glGetUniformLocation(p, name);
        prog.locations.emplace(declared, at);
        if (declared.size() > 3 && declared.substr(declared.size() - 3) == "[0]")
            prog.locations.emplace(declared.substr(0, declared.size() - 3), at);
        int components = type == GL_FLOAT        ? 1
                         : type == GL_FLOAT_VEC2 ? 2
                         : type == GL_FLOAT_VEC3 ? 3
                         : type == GL_FLOAT_VEC4 ? 4
                                                 : 0;
        // Samplers go back to unit 0, where the material's apply binds white: a material without a
        // texture must not sample the one the previous material left bound.
        if (type == GL_SAMPLER_2D) components = kSampler;
        // The renderer's own uniforms are set by it for every pass, not put back per material.
        if (!components || size != 1 || isCommon(declared)) continue;
        // What gets here is a single float, vec2 to vec4 or sampler that a material may set;
        // arrays, matrices and integers were passed over. The value read is the file's
        // initializer, or zero without one, because nothing has been set since the link.
        Default d{glGetUniformLocation(p, name), components, {0, 0, 0, 0}};
        if (d.location < 0) continue;
        if (components != kSampler) glGetUniformfv(p, d.location, d.value);
        prog.defaults.push_back(d);
    }
    // Names the linker left out keep -1, a location for which glUniform calls do nothing.
    for (std::size_t u = 0; u < prog.common.size(); ++u)
        if (auto it = prog.locations.find(std::string_view(kUniformNames[u])); it != prog.locations.end())
            prog.common[u] = it->second;
    return true;
}

// Each variant keeps its own mark, so switching variants within a pass makes the view's values be
// set once in each. Pass 0 would count as already taken, since that is the mark's starting value.
bool Shader::takeView(std::uint64_t pass) {
    Program& prog = program();
    if (prog.viewPass == pass) return false;
    prog.viewPass = pass;
    return true;
}

// glUniform writes to the program in use, so use() must have succeeded for this same variant
// first.
void Shader::restoreDefaults() {
    for (const Default& d : program().defaults) {
        switch (d.components) {
        case kSampler:
            glUniform1i(d.location, 0);
            break;
        case 1:
            glUniform1f(d.location, d.value[0]);
            break;
        case 2:
            glUniform2fv(d.location, 1, d.value);
            break;
        case 3:
            glUniform3fv(d.location, 1, d.value);
            break;
        default:
            glUniform4fv(d.location, 1, d.value);
            break;
        }
    }
}

// With a context this really compiles the selected variant, so the first call can be slow; the
// other variants are not tried.
bool Shader::isSupported() {
    if (!gl::hasContext()) return hasStages_;
    return build();
}

bool Shader::use() {
    if (!gl::hasContext() || !build()) return false;
    glUseProgram(program().name);
    return true;
}

// The map compares string_views directly, so a lookup allocates no string. Returns -1 until the
// variant is built.
int Shader::location(std::string_view uniform) {
    Program& prog = program();
    if (!prog.name) return -1;
    auto it = prog.locations.find(uniform);
    if (it != prog.locations.end()) return it->second;
    // Every active uniform was listed at link: another name is not in the program (the renderer
    // asks every shader for the light arrays), unless it picks one element of an array.
    if (uniform.find('[') == std::string_view::npos) return -1;
    // Only an element such as "u_joints[3]" gets this far, and GL is asked each time. It needs a
    // terminated string, hence the copy; names of 256 characters or more give -1.
    char name[256];
    if (uniform.size() >= sizeof name) return -1;
    uniform.copy(name, uniform.size());
    name[uniform.size()] = '\0';
    return glGetUniformLocation(prog.name, name);
}

namespace {
// Runs during static initialization to register the loader. It may run on any loader thread
// because constructing a Shader makes no GL calls. "shaders/Hidden/Blit.glsl" is given the name
// "Hidden/Blit".
const bool registered = [] {
    Assets::registerLoader<Shader>(
        [](const std::filesystem::path&, std::string_view name) {
            // Found by the name between "shaders/" and ".glsl".
            std::string_view found = name;
            if (found.starts_with("shaders/")) found.remove_prefix(8);
            if (found.ends_with(".glsl")) found.remove_suffix(5);
            return std::make_shared<Shader>(Assets::readText(name), std::string(found));
        },
        LoaderThreads::Any);
    return true;
}();
} // namespace

} // namespace eng
