// Preloaded into a windowed program (LD_PRELOAD) to time its frames from the outside: every
// SDL_GL_SwapWindow is stamped with the monotonic clock, and at exit the stamps are written, one
// per line in nanoseconds, to the file named by SN_SWAP_LOG. bench/window_timing.py reads them.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kMaxSwaps = 1 << 16 };
static long long stamps[kMaxSwaps];
static int count = 0;

static long long now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*) = NULL;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    if (count < kMaxSwaps) stamps[count++] = now();
}

__attribute__((destructor)) static void writeStamps(void) {
    const char* path = getenv("SN_SWAP_LOG");
    if (!path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    for (int i = 0; i < count; ++i)
        fprintf(f, "%lld\n", stamps[i]);
    fclose(f);
}
