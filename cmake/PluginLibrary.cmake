# The product: one object library per product folder, each linking only the layers below it
# (the README's layer table), and the shared library the host loads, made from their objects.
# The tests, benchmarks and fuzz targets link ZevPluginObjects, which stands for all of them.

# zev_add_layer(<folder> <target> [USES <targets>...] [EXTRA_SOURCES <files>...])
# The sources of <folder> (globbed, so added files join on the next build) as the object
# library <target>. Its include view holds <folder> alone; the views of the targets it USES
# come with them, transitively, so its sources find their own folder's headers and those of
# the layers below, and an include of any other folder fails to build. The forms' generated
# headers are offered to the layers above through the target's own AUTOUIC folder.
function(zev_add_layer folder target)
    cmake_parse_arguments(L "" "" "USES;EXTRA_SOURCES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
        "${PROJECT_SOURCE_DIR}/${folder}/*.h"
        "${PROJECT_SOURCE_DIR}/${folder}/*.ui")
    add_library(${target} OBJECT ${sources} ${L_EXTRA_SOURCES})
    zev_include_view(view ${folder} ${folder})
    target_include_directories(${target} PUBLIC "${view}")
    target_link_libraries(${target} PUBLIC ${L_USES})

    if(sources MATCHES "\\.ui(;|$)")
        set_target_properties(${target} PROPERTIES AUTOGEN_BUILD_DIR "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen")
        get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
        if(multi_config)
            set(generated_headers "include_$<CONFIG>")
        else()
            set(generated_headers "include")
        endif()
        target_include_directories(${target} INTERFACE
            "$<TARGET_PROPERTY:${target},AUTOGEN_BUILD_DIR>/${generated_headers}")
    endif()

    # What the layer may include, for the check that an upward include fails (tests/layers/).
    set(folders ${folder})
    foreach(used IN LISTS L_USES)
        if(TARGET ${used})
            get_target_property(used_folders ${used} ZEV_LAYER_FOLDERS)
            if(used_folders)
                list(APPEND folders ${used_folders})
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set_target_properties(${target} PROPERTIES ZEV_LAYER_FOLDER ${folder} ZEV_LAYER_FOLDERS "${folders}")
    set_property(GLOBAL APPEND PROPERTY ZEV_LAYERS ${target})
endfunction()

# The host's own pieces, for the layer record above: its object names, its interface.
set_target_properties(ZevHostObjectNames PROPERTIES ZEV_LAYER_FOLDERS "host/HostObjectNames.h")
set_target_properties(ZEVAPIInterface PROPERTIES ZEV_LAYER_FOLDERS "host")

zev_add_layer(core ZevCore USES ZevHostObjectNames Qt5::Core Qt5::Gui Qt5::Network)
zev_add_layer(sample ZevSample USES ZevCore Qt5::Core)
# The settings page's icons are the resource collection ZEVFormat, compiled into its objects.
file(GLOB ZEV_RESOURCE_COLLECTIONS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/*.qrc")
zev_add_layer(plm ZevPlm USES Qt5::Core Qt5::Widgets Qt5::Svg EXTRA_SOURCES ${ZEV_RESOURCE_COLLECTIONS})
zev_add_layer(dialogs ZevDialogs USES ZevPlm ZevSample Qt5::Widgets Qt5::Network)
zev_add_layer(sync ZevSync USES ZevSample ZEV::HostInterface Qt5::Widgets Qt5::Network)
zev_add_layer(plugin ZevPlugin USES ZevSync ZevDialogs ZEV::HostInterface Qt5::Widgets)

set(ZEV_PRODUCT_OBJECTS)
get_property(ZEV_LAYER_TARGETS GLOBAL PROPERTY ZEV_LAYERS)
foreach(layer IN LISTS ZEV_LAYER_TARGETS)
    list(APPEND ZEV_PRODUCT_OBJECTS "$<TARGET_OBJECTS:${layer}>")
endforeach()

# Every layer's objects, for a program that links the product's internals directly; the
# include paths are the top layer's, which sees every product folder.
add_library(ZevPluginObjects INTERFACE)
target_sources(ZevPluginObjects INTERFACE ${ZEV_PRODUCT_OBJECTS})
target_link_libraries(ZevPluginObjects INTERFACE ZevPlugin)

add_library(ZevLibraryAPI_Plugin SHARED ${ZEV_PRODUCT_OBJECTS})
target_link_libraries(ZevLibraryAPI_Plugin PUBLIC
    ZEV::HostInterface Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Svg)
set_target_properties(ZevLibraryAPI_Plugin PROPERTIES
    OUTPUT_NAME ZevLibraryAPI_Plugin
    VERSION 1
    SOVERSION 1)

if(APPLE)
    # The host ships its interface library in its own Frameworks folder.
    set_target_properties(ZevLibraryAPI_Plugin PROPERTIES
        INSTALL_RPATH "@executable_path/../Frameworks;@loader_path"
        BUILD_WITH_INSTALL_RPATH OFF)
else()
    target_link_options(ZevLibraryAPI_Plugin PRIVATE
        "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/ZevLibraryAPI_Plugin.map")
    set_property(TARGET ZevLibraryAPI_Plugin APPEND PROPERTY LINK_DEPENDS
        "${PROJECT_SOURCE_DIR}/cmake/ZevLibraryAPI_Plugin.map")
    if(NOT ZEV_SANITIZE)
        target_link_options(ZevLibraryAPI_Plugin PRIVATE "LINKER:--no-undefined")
    endif()
endif()

# The host loads plug-ins from its plug-in folder; point ZEV_PLUGIN_INSTALL_DIR at it
# (relative to the install prefix, or absolute).
set(ZEV_PLUGIN_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/zev/plugins" CACHE STRING
    "Where cmake --install puts the plug-in library: the host's plug-in folder")
# No unversioned link beside it: a host that scans its plug-in folder would load the library twice.
install(TARGETS ZevLibraryAPI_Plugin
    LIBRARY DESTINATION "${ZEV_PLUGIN_INSTALL_DIR}" COMPONENT plugin NAMELINK_SKIP
    RUNTIME DESTINATION "${ZEV_PLUGIN_INSTALL_DIR}" COMPONENT plugin)
