# The fuzzers need clang's libFuzzer, so they are built by clang in a build of their own inside
# this one. ctest replays the committed corpus of each, then fuzzes each for a while: 20 s by default,
# so that the whole test command stays short; scripts/test.sh passes a longer time on request.
include(ExternalProject)

set(KORVEX_FUZZ_SECONDS 20 CACHE STRING "How long ctest fuzzes each target, in seconds")
# A fixed seed makes the exploration take the same inputs in the same order on every machine, so that
# a finding is found again; 0 lets libFuzzer choose a new seed on every run.
set(KORVEX_FUZZ_SEED 1 CACHE STRING "The seed of ctest's fuzzing, 0 for a random one")
set(fuzz_build ${CMAKE_BINARY_DIR}/fuzzers)
set(fuzz_targets parse number conversion picture plotFile)

set(fuzz_binaries)
foreach(fuzzer IN LISTS fuzz_targets)
    list(APPEND fuzz_binaries ${fuzz_build}/tests/fuzz/${fuzzer}_fuzzer)
endforeach()

ExternalProject_Add(fuzzers
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${fuzz_build}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_SANITIZE=ON
               "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKORVEX_FUZZERS_ONLY=ON
               -DCMAKE_UNITY_BUILD=${CMAKE_UNITY_BUILD}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${fuzz_binaries}
    INSTALL_COMMAND "")

foreach(fuzzer IN LISTS fuzz_targets)
    set(binary ${fuzz_build}/tests/fuzz/${fuzzer}_fuzzer)
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${fuzzer})
    set(work ${CMAKE_BINARY_DIR}/fuzz-work/${fuzzer})
    file(MAKE_DIRECTORY ${work})
    # The picture fuzzer makes families of the parse corpus's formulas too.
    if(fuzzer STREQUAL picture)
        list(APPEND corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/parse)
    endif()
    add_test(NAME fuzz.${fuzzer}.corpus COMMAND ${binary} -runs=0 ${corpus})
    # New inputs go to the work folder; the committed corpus is only read.
    set(seconds ${KORVEX_FUZZ_SECONDS})
    if(fuzzer STREQUAL conversion)
        # Short texts of numbers and colours: a quarter of the time covers them.
        math(EXPR seconds "${seconds} / 4")
    endif()
    # A picture input draws a whole family several times over; a hang is still caught.
    set(timeout 10)
    if(fuzzer STREQUAL picture)
        set(timeout 60)
    endif()
    add_test(NAME fuzz.${fuzzer}.explore
             COMMAND ${binary} -seed=${KORVEX_FUZZ_SEED} -max_total_time=${seconds} -max_len=2048 -timeout=${timeout}
                     -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=${work}/ ${work} ${corpus})
    # AddressSanitizer keeps the call stack of every allocation, and deep recursions make millions of
    # different ones; short stacks keep its memory small.
    set_tests_properties(fuzz.${fuzzer}.corpus fuzz.${fuzzer}.explore PROPERTIES LABELS fuzz
        ENVIRONMENT "ASAN_OPTIONS=malloc_context_size=4:detect_leaks=1")
    # The exploration is among the longest tests: it starts early, beside the end-to-end journeys.
    set_tests_properties(fuzz.${fuzzer}.explore PROPERTIES COST 10)
endforeach()
