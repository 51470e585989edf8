# Builds each layer probe (see CMakeLists.txt here) in BUILD_DIR and checks the outcome:
# PROBES is a comma-separated list of TARGET=builds (must compile) or TARGET=HEADER (must
# fail, because HEADER is not found on the layer's include paths).

string(REPLACE "," ";" probes "${PROBES}")
set(failures 0)
foreach(probe IN LISTS probes)
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${probe}")
    set(target "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${target}"
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expected STREQUAL "builds")
        if(status EQUAL 0)
            message(STATUS "${target}: builds, as it may")
        else()
            message(STATUS "${target}: FAILED to build, but may include these headers:\n${output}")
            math(EXPR failures "${failures} + 1")
        endif()
    else()
        string(REPLACE "." "\\." pattern "${expected}")
        # gcc: "HEADER: No such file or directory"; clang: "'HEADER' file not found".
        if(NOT status EQUAL 0 AND output MATCHES "${pattern}'?:? (No such file or directory|file not found)")
            message(STATUS "${target}: fails, ${expected} not found")
        else()
            message(STATUS "${target}: NOT refused: ${expected} must not be found\n${output}")
            math(EXPR failures "${failures} + 1")
        endif()
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} layer probe(s) did not behave as the layer rule says")
endif()
