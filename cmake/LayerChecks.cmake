# The layer table held for what the include views cannot see: a build step that refuses a
# climbing include, and each product layer linked alone with undefined symbols refused, so
# that a call upward fails to link whatever the includes. Included once the product, the
# host's libraries and zevhost are defined; tests/layers/ builds its probes with the same
# functions.

set(ZEV_LAYER_CHECKS_DIR "${PROJECT_BINARY_DIR}/layer-checks")
set(ZEV_CHECK_INCLUDES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake")

# zev_check_includes(<name> FILES <files>... [BEFORE <targets>...])
# The build step <name>_includes: fails, naming the file and line, when one of <files> has an
# #include with a ".." component or an absolute path (cmake/CheckIncludes.cmake). It runs
# again whenever one of them changes. With BEFORE it runs before those targets are built;
# without, it is part of the default build.
function(zev_check_includes name)
    cmake_parse_arguments(C "" "" "FILES;BEFORE" ${ARGN})
    set(check ${name}_includes)
    set(sources_list "${ZEV_LAYER_CHECKS_DIR}/${check}.sources")
    set(stamp "${ZEV_LAYER_CHECKS_DIR}/${check}.stamp")
    string(REPLACE ";" "\n" lines "${C_FILES}")
    file(CONFIGURE OUTPUT "${sources_list}" CONTENT "${lines}\n" @ONLY)
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -D "SOURCES_LIST=${sources_list}" -D "STAMP=${stamp}"
                -P "${ZEV_CHECK_INCLUDES_SCRIPT}"
        DEPENDS ${C_FILES} "${sources_list}" "${ZEV_CHECK_INCLUDES_SCRIPT}"
        COMMENT "Checking that no include of ${name} climbs"
        VERBATIM)
    if(C_BEFORE)
        add_custom_target(${check} DEPENDS "${stamp}")
        foreach(target IN LISTS C_BEFORE)
            add_dependencies(${target} ${check})
        endforeach()
    else()
        add_custom_target(${check} ALL DEPENDS "${stamp}")
    endif()
endfunction()

# zev_sources_of(<out> <target>)
# The C++ files that <target> compiles or lists, and the headers that the interface
# libraries it links bring (the host's object names), as absolute paths.
function(zev_sources_of out target)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(linked ${target} LINK_LIBRARIES)
    foreach(library IN LISTS linked)
        if(TARGET ${library})
            get_target_property(type ${library} TYPE)
            if(type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(interface_sources ${library} INTERFACE_SOURCES)
                if(interface_sources)
                    list(APPEND sources ${interface_sources})
                endif()
            endif()
        endif()
    endforeach()
    set(files)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
            continue()
        endif()
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        if(EXISTS "${source}")
            list(APPEND files "${source}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES files)
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Each product layer, the host stand-in's libraries and zevhost: their sources are checked
# before they are built.
get_property(ZEV_LAYER_TARGETS GLOBAL PROPERTY ZEV_LAYERS)
set(ZEV_INCLUDE_CHECKED_TARGETS ${ZEV_LAYER_TARGETS} ZevHostStandIn ZevHostDriver zevhost)
get_target_property(host_interface_imported ZEVAPIInterface IMPORTED)
if(NOT host_interface_imported)
    list(APPEND ZEV_INCLUDE_CHECKED_TARGETS ZEVAPIInterface)
endif()
foreach(target IN LISTS ZEV_INCLUDE_CHECKED_TARGETS)
    zev_sources_of(files ${target})
    zev_check_includes(${target} FILES ${files} BEFORE ${target})
endforeach()

# The tests, benchmarks and fuzz targets as one step of the default build.
file(GLOB_RECURSE ZEV_TEST_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/tests/*.cpp" "${PROJECT_SOURCE_DIR}/tests/*.h"
    "${PROJECT_SOURCE_DIR}/bench/*.cpp" "${PROJECT_SOURCE_DIR}/bench/*.h"
    "${PROJECT_SOURCE_DIR}/fuzz/*.cpp" "${PROJECT_SOURCE_DIR}/fuzz/*.h")
zev_check_includes(ZevTests FILES ${ZEV_TEST_SOURCES})

# How the linker is told to refuse undefined symbols; empty where it cannot be: the
# sanitizers' runtimes leave their symbols to be resolved when the library is loaded.
if(ZEV_SANITIZE)
    set(ZEV_REFUSE_UNDEFINED_SYMBOLS "")
elseif(APPLE)
    set(ZEV_REFUSE_UNDEFINED_SYMBOLS "LINKER:-undefined,error")
else()
    set(ZEV_REFUSE_UNDEFINED_SYMBOLS "LINKER:--no-undefined")
endif()

# zev_layers_below(<out> <layer>)
# The product layers that <layer> links, directly or through one another.
function(zev_layers_below out layer)
    set(below)
    get_target_property(linked ${layer} LINK_LIBRARIES)
    foreach(library IN LISTS linked)
        if(library IN_LIST ZEV_LAYER_TARGETS)
            zev_layers_below(further ${library})
            list(APPEND below ${library} ${further})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES below)
    set(${out} "${below}" PARENT_SCOPE)
endfunction()

# zev_link_layer_alone(<name> <layer> [SOURCES <files>...] [EXCLUDE_FROM_ALL])
# The shared object <name> (in build/<preset>/layer-checks/): <layer>'s objects, those of
# the layers below it that it links, and <files> compiled as <layer>'s sources are, linked
# against what <layer> links besides (Qt; for sync/ and plugin/, the host's interface
# library) with undefined symbols refused. Objects rather than the lower layers' shared
# objects, whose symbols are hidden. Nothing loads it; it exists to link.
function(zev_link_layer_alone name layer)
    cmake_parse_arguments(C "EXCLUDE_FROM_ALL" "" "SOURCES" ${ARGN})
    set(exclude)
    if(C_EXCLUDE_FROM_ALL)
        set(exclude EXCLUDE_FROM_ALL)
    endif()
    set(objects)
    zev_layers_below(below ${layer})
    foreach(lower IN LISTS below)
        list(APPEND objects "$<TARGET_OBJECTS:${lower}>")
    endforeach()
    add_library(${name} SHARED ${exclude} ${C_SOURCES} ${objects})
    # An object library linked directly brings its objects; the layers below bring their usage.
    target_link_libraries(${name} PRIVATE ${layer})
    target_link_options(${name} PRIVATE ${ZEV_REFUSE_UNDEFINED_SYMBOLS})
    set_target_properties(${name} PROPERTIES
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
        LIBRARY_OUTPUT_DIRECTORY "${ZEV_LAYER_CHECKS_DIR}"
        RUNTIME_OUTPUT_DIRECTORY "${ZEV_LAYER_CHECKS_DIR}")
endfunction()

# Each layer alone, as part of the default build: ZevSample_alone and so on.
if(ZEV_REFUSE_UNDEFINED_SYMBOLS)
    foreach(layer IN LISTS ZEV_LAYER_TARGETS)
        zev_link_layer_alone(${layer}_alone ${layer})
    endforeach()
endif()
