# Builds each layer probe (see CMakeLists.txt here) in BUILD_DIR and checks the outcome.
# PROBES is a comma-separated list of TARGET=EXPECTED, EXPECTED being one of:
#   builds            it must build;
#   missing:HEADER    it must fail to compile, HEADER not being found on the layer's include paths;
#   climbs:INCLUDE    it must fail the include check, which names the line with INCLUDE;
#   undefined:NAME    it must fail to link, NAME being an undefined reference.

string(REPLACE "," ";" probes "${PROBES}")
set(failures 0)
foreach(probe IN LISTS probes)
    string(REGEX MATCH "^([^=]+)=([a-z]+):?(.*)$" matched "${probe}")
    set(target "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(detail "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" literal "${detail}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${target}"
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(kind STREQUAL "builds")
        if(status EQUAL 0)
            message(STATUS "${target}: builds, as it may")
        else()
            message(STATUS "${target}: FAILED to build, but may:\n${output}")
            math(EXPR failures "${failures} + 1")
        endif()
        continue()
    endif()
    if(kind STREQUAL "missing")
        # gcc: "HEADER: No such file or directory"; clang: "'HEADER' file not found".
        set(pattern "${literal}'?:? (No such file or directory|file not found)")
        set(refused "fails, ${detail} not found")
        set(not_refused "NOT refused: ${detail} must not be found")
    elseif(kind STREQUAL "climbs")
        set(pattern "\\.cpp:[0-9]+: error: #include \"${literal}\" (has a \"\\.\\.\" component|is an absolute path)")
        set(refused "fails the include check on #include \"${detail}\"")
        set(not_refused "NOT refused by the include check: #include \"${detail}\" must fail it")
    elseif(kind STREQUAL "undefined")
        # GNU ld and gold: "undefined reference to"; lld: "undefined symbol:"; Apple's ld64:
        # "Undefined symbols for architecture ...:" with the names on the lines after.
        set(pattern "(undefined reference to|undefined symbol:|Undefined symbols).*${literal}")
        set(refused "fails to link, ${detail} undefined")
        set(not_refused "NOT refused at link: ${detail} must stay undefined")
    else()
        message(FATAL_ERROR "${probe}: no such expectation")
    endif()
    if(NOT status EQUAL 0 AND output MATCHES "${pattern}")
        message(STATUS "${target}: ${refused}")
    else()
        message(STATUS "${target}: ${not_refused}\n${output}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} layer probe(s) did not behave as the layer rule says")
endif()
