# Include views: the build's half of the layer rule. Sources include with the folder's name
# as prefix ("sample/APIStorage.h"), so a target that had the repository root on its include
# path could reach every folder. A target gets a view instead: a folder in the build tree
# holding symbolic links to just the folders (or single headers) it may include, under
# their own names, so that any other "folder/Header.h" is simply not found.

# zev_include_view(<out-var> <name> <path>...)
# Makes the view <name> with a link to each <path> (relative to the source root: a folder,
# or one header) and stores the view's folder in <out-var>, for target_include_directories.
function(zev_include_view out name)
    set(view "${PROJECT_BINARY_DIR}/include-views/${name}")
    # Removes the links, never what they point to, so a view follows its list when that changes.
    file(REMOVE_RECURSE "${view}")
    foreach(path IN LISTS ARGN)
        if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${path}")
            message(FATAL_ERROR "include view ${name}: ${path} does not exist")
        endif()
        get_filename_component(parent "${view}/${path}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${view}/${path}" SYMBOLIC)
    endforeach()
    set(${out} "${view}" PARENT_SCOPE)
endfunction()
