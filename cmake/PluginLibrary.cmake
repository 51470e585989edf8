# The product: the plug-in's objects are built once as an object library that the
# tests link directly, and the shared library the host loads is made from the same objects.

set(ZEV_PRODUCT_DIRS core plugin sample dialogs plm sync)
set(ZEV_PRODUCT_SOURCES)
foreach(dir IN LISTS ZEV_PRODUCT_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
        "${PROJECT_SOURCE_DIR}/${dir}/*.h"
        "${PROJECT_SOURCE_DIR}/${dir}/*.ui")
    list(APPEND ZEV_PRODUCT_SOURCES ${dir_sources})
endforeach()
file(GLOB ZEV_RESOURCE_COLLECTIONS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/*.qrc")
list(APPEND ZEV_PRODUCT_SOURCES ${ZEV_RESOURCE_COLLECTIONS})

add_library(ZevPluginObjects OBJECT ${ZEV_PRODUCT_SOURCES})
# The generated form headers too, so that code including a dialog's header finds its Ui class.
target_include_directories(ZevPluginObjects PUBLIC "${PROJECT_SOURCE_DIR}"
    "${CMAKE_CURRENT_BINARY_DIR}/ZevPluginObjects_autogen/include")
target_link_libraries(ZevPluginObjects PUBLIC
    ZEV::HostInterface Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Svg)
set_target_properties(ZevPluginObjects PROPERTIES
    AUTOUIC_SEARCH_PATHS "${PROJECT_SOURCE_DIR}/dialogs;${PROJECT_SOURCE_DIR}/plm")

add_library(ZevLibraryAPI_Plugin SHARED $<TARGET_OBJECTS:ZevPluginObjects>)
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
