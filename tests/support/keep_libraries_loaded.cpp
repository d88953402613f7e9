// Under the address sanitizer, libraries stay loaded until the process ends. Its leak check runs
// at exit and can only name, and so suppress, the leaks of a library that is still mapped; the
// OpenGL driver would otherwise unload itself when its display closes, and its known leaks would
// show as leaks of an unknown module (see tools/sanitizers/lsan.supp).
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) {
    return 0;
}
#endif
