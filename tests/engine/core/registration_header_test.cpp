// Every component's .cpp includes the registration header, so it must not bring in the JSON library
// (tens of thousands of lines each time): the forward declarations are enough to register fields.
// This file includes nothing else, and fails to compile if the full library comes back.

#include "engine/core/registration.h"

namespace {

template <class T>
concept Defined = requires { sizeof(T); };

static_assert(!Defined<nlohmann::json>, "registration.h includes the JSON library: use json_fwd.hpp");

} // namespace
