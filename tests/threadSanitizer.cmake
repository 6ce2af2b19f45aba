# The renderer samples the curves of a family on several threads, and the plot window draws its
# pictures on a thread of its own and stops them. ThreadSanitizer cannot share a program with
# AddressSanitizer, so the engine, renderer and plot window tests are built once more, with it alone,
# in a build of their own inside this one, and ctest runs them there. Optimised a little, with line
# tables only: what its reports need, at a third of the compile time of a full optimised build. Only
# the three test programs are built, not the program or the other windows' tests.
include(ExternalProject)

set(tsan_build ${CMAKE_BINARY_DIR}/thread-sanitizer)
ExternalProject_Add(threadSanitizerTests
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${tsan_build}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
               -DKORVEX_TSAN_ONLY=ON -DCMAKE_UNITY_BUILD=${CMAKE_UNITY_BUILD}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${tsan_build} --target engine_test renderer_test render_tests input_tests
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${tsan_build}/tests/engine/engine_test ${tsan_build}/tests/renderer/renderer_test
                     ${tsan_build}/tests/render/render_tests ${tsan_build}/tests/input/input_tests
    INSTALL_COMMAND "")

# The hostile-input tests recurse a thousand levels deep on a 1 MiB stack, which holds our frames but
# not ThreadSanitizer's larger ones; they run in the main test build.
add_test(NAME tsan.engine COMMAND ${tsan_build}/tests/engine/engine_test --gtest_filter=-HostileInputTest.*)
add_test(NAME tsan.renderer COMMAND ${tsan_build}/tests/renderer/renderer_test)
# The plot window's tests, the picture job's, its stop's and its snapshot's among them. Some of them start a process
# while Qt's own threads run, which ThreadSanitizer refuses unless told to go on.
add_test(NAME tsan.render COMMAND ${tsan_build}/tests/render/render_tests)
# The formula list changed at random while pictures are drawn away from the window.
add_test(NAME tsan.input COMMAND ${tsan_build}/tests/input/input_tests --gtest_filter=UndoHistory.Random*)
set(tsan_options "halt_on_error=1 suppressions=${CMAKE_CURRENT_SOURCE_DIR}/threadSanitizer.supp")
set_tests_properties(tsan.engine tsan.renderer PROPERTIES LABELS tsan ENVIRONMENT "TSAN_OPTIONS=${tsan_options}")
set_tests_properties(tsan.render tsan.input PROPERTIES LABELS tsan COST 60
                     ENVIRONMENT "TSAN_OPTIONS=${tsan_options} die_after_fork=0")
