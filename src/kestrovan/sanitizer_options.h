// What the sanitizer build's programs tell AddressSanitizer and
// UndefinedBehaviorSanitizer before anything runs; ASAN_OPTIONS and
// UBSAN_OPTIONS in the environment still override it. Included once by
// each program's main source (the engine, the tests, the fuzz targets); in
// a build without sanitizers nothing calls these.
//
// Leaks are not looked for: a script error unwinds through the engine's
// frames with the script library's longjmp, so what those frames own is
// never freed, and such an error ends the program anyway. The quarantine of
// freed memory is kept small, so that it does not count against the memory
// limit of a fuzz input.
#pragma once

#define KESTROVAN_SANITIZER_OPTIONS                                           \
  extern "C" const char *__asan_default_options()                             \
  {                                                                           \
    return "detect_leaks=0:strict_string_checks=1:quarantine_size_mb=16";     \
  }                                                                           \
  extern "C" const char *__ubsan_default_options()                            \
  {                                                                           \
    return "print_stacktrace=1";                                              \
  }
