// The glyphs of a scene's texts, rasterised while the scene is read ahead behind a loading bar
// rather than in the first frame that draws them: a menu of a hundred labels is that many glyphs
// at sizes not drawn before. Only the texts the scene file holds are known ahead; what a script
// writes later, and the texts of templates, are rasterised when drawn, as before.

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace eng::ui {

namespace {

using Json = nlohmann::json;

const Json* fieldsOf(const Json& component) {
    const auto it = component.find("fields");
    return it != component.end() && it->is_object() ? &*it : nullptr;
}

template <class T> T numberOr(const Json& fields, const char* key, T fallback) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_number() ? it->get<T>() : fallback;
}

std::shared_ptr<Font> fontOf(const Json& fields) {
    const auto it = fields.find("font");
    try {
        if (it != fields.end() && it->is_string())
            return Assets::load<Font>(it->get_ref<const std::string&>());
        return Font::defaultFont();
    } catch (const LoadError&) {
        return nullptr; // the scene's load reports it
    }
}

void fillText(const Json& fields, float scale) {
    const auto text = fields.find("text");
    if (text == fields.end() || !text->is_string()) return;
    const std::string& s = text->get_ref<const std::string&>();
    if (s.empty()) return;
    const std::shared_ptr<Font> font = fontOf(fields);
    if (!font) return;
    const float size = numberOr(fields, "fontSize", float(Text().fontSize));
    // As a text works out its size when it draws.
    const int px = std::max(1, int(std::lround(size * scale)));
    for (std::size_t i = 0; i < s.size();)
        if (const std::uint32_t cp = Font::nextCodepoint(s, i); cp != '\n') font->glyph(cp, px);
}

// `scale` is that of the nearest canvas above (1 with none, as for a text drawn without one).
void fillObject(const Json& object, float scale) {
    if (!object.is_object()) return;
    const auto components = object.find("components");
    if (components != object.end() && components->is_array()) {
        for (const Json& c : *components) {
            const Json* fields = c.is_object() ? fieldsOf(c) : nullptr;
            if (!fields || !c.contains("type") || c["type"] != "Canvas") continue;
            Canvas canvas;
            if (const auto r = fields->find("referenceResolution"); r != fields->end() && r->is_array() &&
                                                                    r->size() == 2 && (*r)[0].is_number() &&
                                                                    (*r)[1].is_number())
                canvas.referenceResolution = {(*r)[0].get<float>(), (*r)[1].get<float>()};
            canvas.matchWidthOrHeight = numberOr(*fields, "matchWidthOrHeight", canvas.matchWidthOrHeight);
            scale = canvas.scaleFactor();
        }
        for (const Json& c : *components)
            if (const Json* fields = c.is_object() ? fieldsOf(c) : nullptr;
                fields && c.contains("type") && c["type"] == "Text")
                fillText(*fields, scale);
    }
    const auto children = object.find("children");
    if (children != object.end() && children->is_array())
        for (const Json& child : *children)
            fillObject(child, scale);
}

const bool registered = [] {
    SceneManager::addReadAheadUse(
        [](const SceneAhead& scene, std::vector<SceneManager::ReadAheadStep>& steps) {
            steps.push_back([doc = scene.doc] {
                if (!doc->is_object()) return;
                const auto objects = doc->find("objects");
                if (objects == doc->end() || !objects->is_array()) return;
                for (const Json& object : *objects)
                    fillObject(object, 1.0f);
            });
        });
    return true;
}();

} // namespace

} // namespace eng::ui
