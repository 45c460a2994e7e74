# Sanitized and fuzzing builds. Both instrument every target of the project,
# so they are configured into build directories of their own.
option(VELBROOK_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VELBROOK_FUZZ "Build the libFuzzer targets under fuzz/ (needs clang++)" OFF)

if(VELBROOK_SANITIZE OR VELBROOK_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELBROOK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELBROOK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Any report, leaks included, ends the test program with a failure. It exits
# rather than aborts: the test library's crash handler would take the abort
# and stall.
set(VELBROOK_SANITIZER_TEST_ENVIRONMENT
  "ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  "UBSAN_OPTIONS=halt_on_error=1:abort_on_error=0:print_stacktrace=1"
)
