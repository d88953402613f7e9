#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Quillstep {

// Types a text into a UI text one character at a time, TimeToWrite seconds apart; when the last
// one shows it lets go of the text and logs "DialogEnd".
class TextWriter : public eng::Component {
public:
    SN_COMPONENT(TextWriter)

    eng::Ref<eng::ui::Text> TextElement;
    std::string TextToWrite;
    float TimeToWrite = 0.05f;
    float timer = 0;
    int Index = 0;

    void AddWriter(const std::string& textToWrite, eng::ui::Text* textElement, float timeToWrite);
    void onUpdate() override;
};

} // namespace Quillstep
