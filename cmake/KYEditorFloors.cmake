# The editor's folders as libraries (editor/CMakeLists.txt).

include(${CMAKE_CURRENT_LIST_DIR}/KYLinkClosure.cmake)

# ky_editor_floor(<folder> <link>...): the static library reelwick_<folder>
# of the sources in editor/<folder>/, linking what is given (the floors
# below it, or the engine and Qt for the lowest).
function(ky_editor_floor folder)
    file(GLOB sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/editor/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/editor/${folder}/*.h)
    add_library(reelwick_${folder} STATIC ${sources})
    set_target_properties(reelwick_${folder} PROPERTIES AUTOMOC ON)
    target_include_directories(reelwick_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(reelwick_${folder} PUBLIC ${ARGN})
endfunction()

# ky_check_floor_alone(<folder> <floor>...): proves that reelwick_<folder>
# needs no editor folder but the floors given. Configuration fails when
# another reelwick_ target is in the closure of what it links, and the
# program reelwick_<folder>_alone links every object of the floor (a whole
# archive) with only that closure, so a call into a folder above it fails
# the build with the symbol it misses.
function(ky_check_floor_alone folder)
    set(floor reelwick_${folder})
    ky_link_closure(seen ${floor})
    foreach(target IN LISTS seen)
        if(target MATCHES "^reelwick_" AND NOT target STREQUAL floor AND NOT target IN_LIST ARGN)
            message(FATAL_ERROR "${floor} links ${target}, a folder of the editor it must not know")
        endif()
    endforeach()
    set(main ${CMAKE_CURRENT_BINARY_DIR}/${floor}_alone.cpp)
    file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
    add_executable(${floor}_alone ${main})
    target_link_libraries(${floor}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${floor}>")
endfunction()
