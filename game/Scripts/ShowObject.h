#pragma once

#include "engine/core/game_object.h"

// Shows or hides a scene object the scene may have left unset; an unset one is skipped.
inline void show(eng::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
inline void show(const eng::Ref<eng::GameObject>& object, bool shown) {
    show(object.get(), shown);
}
