# Media fixtures generated at build time into build/fixtures/, never
# downloaded. Any tests/**/*fixtures.cmake file declares its fixtures with:
#   ky_media_fixture(<file> <ffmpeg arguments before the output file>...)
#   ky_fixture(<file> [DEPENDS <fixture files>...] COMMAND <command>...)
# Tests find them through the KY_FIXTURE_DIR compile definition.
# x264 and FFmpeg's MPEG encoders write other bytes for each count of their
# threads, which is by default the machine's cores: a fixture whose bytes a
# test relies on (a copy cut at a share of its size, a fuzzer's seed) is
# encoded with -threads 1, or the test finds what it needs from the file's
# structure.
find_program(KY_FFMPEG ffmpeg REQUIRED)
set(KY_FIXTURE_DIR ${PROJECT_BINARY_DIR}/fixtures)
file(MAKE_DIRECTORY ${KY_FIXTURE_DIR})

function(ky_media_fixture name)
    set(out ${KY_FIXTURE_DIR}/${name})
    add_custom_command(OUTPUT ${out}
        COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y ${ARGN} ${out}
        COMMENT "Generating fixture ${name}"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY KY_FIXTURE_FILES ${out})
endfunction()

function(ky_fixture name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;COMMAND")
    set(out ${KY_FIXTURE_DIR}/${name})
    set(deps "")
    foreach(dep ${arg_DEPENDS})
        list(APPEND deps ${KY_FIXTURE_DIR}/${dep})
    endforeach()
    add_custom_command(OUTPUT ${out}
        COMMAND ${arg_COMMAND}
        DEPENDS ${deps}
        WORKING_DIRECTORY ${KY_FIXTURE_DIR}
        COMMENT "Generating fixture ${name}"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY KY_FIXTURE_FILES ${out})
endfunction()

file(GLOB_RECURSE KY_FIXTURE_DECLARATIONS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*fixtures.cmake)
list(REMOVE_ITEM KY_FIXTURE_DECLARATIONS ${CMAKE_CURRENT_LIST_FILE})
foreach(declaration ${KY_FIXTURE_DECLARATIONS})
    include(${declaration})
endforeach()
get_property(KY_FIXTURE_FILES GLOBAL PROPERTY KY_FIXTURE_FILES)
add_custom_target(ky_fixtures ALL DEPENDS ${KY_FIXTURE_FILES})
