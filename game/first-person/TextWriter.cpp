/*
 * Reveals a text in a UI element bit by bit: AddWriter stores the job and rewinds Index, then
 * onUpdate counts timer down and writes a prefix one character longer each time it runs out.
 */
#include "game/first-person/TextWriter.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace Quillstep {

SN_REGISTER_COMPONENT(TextWriter, eng::Component) {
    r.field("TextElement", &TextWriter::TextElement);
    r.field("TextToWrite", &TextWriter::TextToWrite);
    r.field("TimeToWrite", &TextWriter::TimeToWrite);
    r.field("timer", &TextWriter::timer);
    r.field("Index", &TextWriter::Index);
}

namespace {
// The bytes of the first `count` characters of UTF-8 text.
std::size_t prefixBytes(const std::string& text, int count) {
    // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so a character is never
    // cut: for "éa" a count of 1 gives 2 bytes.
    std::size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        do
            ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80);
    return i;
}
int characterCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

void TextWriter::AddWriter(const std::string& textToWrite, eng::ui::Text* textElement, float timeToWrite) {
    TextToWrite = textToWrite;
    TextElement = textElement;
    TimeToWrite = timeToWrite;
    Index = 0;
}

void TextWriter::onUpdate() {
    if (!TextElement) return;
    timer -= eng::time().deltaTime();
    if (timer >= 0) return;
    const int length = characterCount(TextToWrite);
    // Catches up after a slow frame: from timer 0 with 0.05 per character, a 0.12 s frame shows
    // three. An empty text ends on the first pass.
    while (timer < 0) {
        ++Index;
        timer += TimeToWrite;
        TextElement->setText(TextToWrite.substr(0, prefixBytes(TextToWrite, Index)));
        if (Index >= length) {
            TextElement = nullptr;
            eng::Log::info("DialogEnd");
            return;
        }
    }
}

} // namespace Quillstep
