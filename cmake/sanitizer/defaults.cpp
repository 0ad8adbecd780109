// Options every program of a sanitizer build starts with, so that ctest,
// the scripts and the tools need no environment. Variables set by hand
// still override them.

extern "C" {

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" PK_UBSAN_SUPPRESSIONS;
}

// Qt's plugins and font caches keep their allocations until exit.
const char *__asan_default_options()
{
    return "detect_leaks=0";
}

}
