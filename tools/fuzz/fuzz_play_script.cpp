// A play script: the parser must turn any text into a script or a ParseError.

#include <string_view>

#include "engine/play/script.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = eng::play::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto* error = std::get_if<eng::play::ParseError>(&parsed)) (void)error->describe();
    return 0;
}
