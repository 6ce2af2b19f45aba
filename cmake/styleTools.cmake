# Tools that keep the style; neither runs in the default build or in ctest.
#   format-check: clang-format --dry-run over every source file, failing on the first difference.
#   tidy:         clang-tidy's naming check (.clang-tidy) over the compiled sources; a unity build lists
#                 its batch files instead of the sources, so run it in a build without one.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(style_layers about app base bench engine input options platform printer render renderer tests variables)
set(style_globs)
foreach(layer IN LISTS style_layers)
    list(APPEND style_globs ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.h)
endforeach()
file(GLOB_RECURSE style_sources CONFIGURE_DEPENDS ${style_globs})

find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT)
    add_custom_target(format-check
        COMMAND ${CLANG_FORMAT} --dry-run -Werror ${style_sources}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Checking the format of the sources"
        VERBATIM)
endif()

find_program(RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
if(RUN_CLANG_TIDY)
    string(JOIN "|" layer_pattern ${style_layers})
    add_custom_target(tidy
        COMMAND ${RUN_CLANG_TIDY} -quiet -j 2 -p ${CMAKE_BINARY_DIR} -extra-arg=-Wno-unknown-warning-option "^${PROJECT_SOURCE_DIR}/(${layer_pattern})/"
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Checking names with clang-tidy"
        VERBATIM)
endif()
