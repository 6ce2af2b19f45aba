# The renderer samples the curves of a family on several threads. ThreadSanitizer cannot share a
# program with AddressSanitizer, so the engine and renderer tests are built once more, with it alone,
# in a build of their own inside this one, and ctest runs them there. Optimised a little, with line
# tables only: what its reports need, at a third of the compile time of a full optimised build.
include(ExternalProject)

set(tsan_build ${CMAKE_BINARY_DIR}/thread-sanitizer)
ExternalProject_Add(threadSanitizerTests
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${tsan_build}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
               -DKORVEX_TSAN_ONLY=ON -DCMAKE_UNITY_BUILD=${CMAKE_UNITY_BUILD}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${tsan_build}/tests/engine/engine_test ${tsan_build}/tests/renderer/renderer_test
    INSTALL_COMMAND "")

# The hostile-input tests recurse a thousand levels deep on a 1 MiB stack, which holds our frames but
# not ThreadSanitizer's larger ones; they run in the main test build.
add_test(NAME tsan.engine COMMAND ${tsan_build}/tests/engine/engine_test --gtest_filter=-HostileInputTest.*)
add_test(NAME tsan.renderer COMMAND ${tsan_build}/tests/renderer/renderer_test)
set_tests_properties(tsan.engine tsan.renderer PROPERTIES LABELS tsan ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
