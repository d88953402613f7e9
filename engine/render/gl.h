#pragma once

// OpenGL entry points (libepoxy) and the life of the one GL context.

#include <epoxy/gl.h>

namespace eng::gl {

// Counts GL contexts made by this process; 0 while none is current. GPU objects remember the
// generation they were made in, so an object that outlives its context is neither used nor deleted
// through a context that never knew it.
unsigned generation();
bool hasContext();
void contextCreated();
void contextDestroyed();

} // namespace eng::gl
