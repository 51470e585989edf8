# Refuses an #include that climbs past the include views: one with a ".." component (it
# resolves beside the including file, or through a view's link, to any folder of the tree)
# or an absolute path. Run as a build step (cmake/LayerChecks.cmake): SOURCES_LIST names a
# file holding one source per line; each such include is reported as FILE:LINE and the
# step fails, else it touches STAMP.

cmake_minimum_required(VERSION 3.16)

set(include_line "^[ \t]*#[ \t]*include[ \t]*(\"([^\"]*)\"|<([^>]*)>)")
set(climbing_includes 0)

file(STRINGS "${SOURCES_LIST}" sources)
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "${include_line}")
    # Each include line's place in the file, found from where the last one was.
    set(content_read FALSE)
    set(line_number 1)
    foreach(include IN LISTS includes)
        string(REGEX MATCH "${include_line}" matched "${include}")
        set(included "${CMAKE_MATCH_1}")
        set(path "${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
        if(path MATCHES "(^|[/\\])\\.\\.([/\\]|$)")
            set(reason "has a \"..\" component")
        elseif(path MATCHES "^([/\\]|[A-Za-z]:)")
            set(reason "is an absolute path")
        else()
            continue()
        endif()
        if(NOT content_read)
            file(READ "${source}" content)
            set(content_read TRUE)
        endif()
        string(FIND "${content}" "${include}" at)
        string(SUBSTRING "${content}" 0 ${at} before)
        string(REGEX REPLACE "[^\n]" "" newlines "${before}")
        string(LENGTH "${newlines}" lines_before)
        math(EXPR line_number "${line_number} + ${lines_before}")
        string(LENGTH "${include}" length)
        math(EXPR after "${at} + ${length}")
        string(SUBSTRING "${content}" ${after} -1 content)
        message("${source}:${line_number}: error: #include ${included} ${reason}; include a header as"
            " \"folder/Header.h\", which the layer's include path finds when the layer may use that folder")
        math(EXPR climbing_includes "${climbing_includes} + 1")
    endforeach()
endforeach()

if(climbing_includes GREATER 0)
    message(FATAL_ERROR "${climbing_includes} include(s) climb past the include views (README: What is in here)")
endif()
file(TOUCH "${STAMP}")
