# The program end to end: the delivered Reelwick started beside the engine,
# and the preview on generated 1080p clips over the editor's objects and the
# tests' editor helpers.
ky_editor_bench(${KY_BENCH_TARGET})
if(KY_EDITOR_BENCH AND TARGET Reelwick)
    # 12 s of 1920x1080 at 25 frames a second, a key frame a second, with a
    # tone, so that the preview plays a clip's sound as it does a user's.
    set(clip ${CMAKE_CURRENT_BINARY_DIR}/editor_bench_1080.mp4)
    add_custom_command(OUTPUT ${clip}
        COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y -f lavfi
                -i testsrc2=s=1920x1080:r=25:d=12 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=12
                -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -c:a aac -shortest ${clip}
        COMMENT "Generating the editor benchmark's 1080p clip"
        VERBATIM)
    # The layered project's second video: another 12 s of 1080p25 with a
    # tone of its own.
    set(second ${CMAKE_CURRENT_BINARY_DIR}/editor_bench_1080_second.mp4)
    add_custom_command(OUTPUT ${second}
        COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y -f lavfi
                -i testsrc=s=1920x1080:r=25:d=12 -f lavfi -i sine=frequency=660:sample_rate=48000:duration=12
                -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -c:a aac -shortest ${second}
        COMMENT "Generating the editor benchmark's second 1080p clip"
        VERBATIM)
    add_custom_target(ky_editor_bench_clip DEPENDS ${clip} ${second})
    add_dependencies(${KY_BENCH_TARGET} ky_editor_bench_clip Reelwick)
    target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_EDITOR_BENCH_CLIP="${clip}"
                                                          KY_EDITOR_BENCH_SECOND_CLIP="${second}"
                                                          KY_REELWICK="$<TARGET_FILE:Reelwick>")
else()
    set_target_properties(${KY_BENCH_TARGET} PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
