/*
 * Gives each new GL context a number one above the last, even after contextDestroyed sets the
 * current one to 0.
 */
#include "engine/render/gl.h"

namespace eng::gl {

namespace {
unsigned g_generation = 0;
unsigned g_counter = 0;
} // namespace

unsigned generation() {
    return g_generation;
}
bool hasContext() {
    return g_generation != 0;
}
void contextCreated() {
    g_generation = ++g_counter;
}
void contextDestroyed() {
    g_generation = 0;
}

} // namespace eng::gl
