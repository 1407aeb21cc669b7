# ky_check_program_links(<target>): fails the configuration when <target>, or
# any target in the closure of what it links, is built from a source under
# tests/support/ (the tests' helpers and the package writers): a program
# ships none of them.

include(${CMAKE_CURRENT_LIST_DIR}/KYLinkClosure.cmake)

function(ky_check_program_links program)
    ky_link_closure(linked ${program})
    set(offenders "")
    foreach(target IN LISTS linked)
        get_target_property(imported ${target} IMPORTED)
        get_target_property(aliased ${target} ALIASED_TARGET)
        if(imported OR aliased)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
            string(FIND "${source}" "${PROJECT_SOURCE_DIR}/tests/support/" at)
            if(at EQUAL 0)
                list(APPEND offenders "${target} (${source})")
            endif()
        endforeach()
    endforeach()
    if(offenders)
        list(JOIN offenders "\n  " shown)
        message(FATAL_ERROR "${program} links test code from tests/support/:\n  ${shown}")
    endif()
endfunction()
