# Installs the build into STAGE and checks that every file of the desktop program is in its place.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE} RESULT_VARIABLE failed
                OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file IN ITEMS
        bin/korvex
        share/applications/org.korvex.Korvex.desktop
        share/metainfo/org.korvex.Korvex.metainfo.xml
        share/icons/hicolor/scalable/apps/org.korvex.Korvex.svg
        share/mime/packages/org.korvex.Korvex.xml)
    if(NOT EXISTS ${STAGE}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
