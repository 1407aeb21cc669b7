# The export benchmark's media: 30 s of 1080p25 H.264 (testsrc2, tagged BT.709
# as HD cameras write it) with an AAC tone, made once into the build tree
# when the benchmark is built.
set(KY_EXPORT_BENCH_MEDIA ${PROJECT_BINARY_DIR}/bench-media/export_bench_media.mp4)
find_program(KY_EXPORT_BENCH_FFMPEG ffmpeg REQUIRED)
add_custom_command(OUTPUT ${KY_EXPORT_BENCH_MEDIA}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/bench-media
    COMMAND ${KY_EXPORT_BENCH_FFMPEG} -nostdin -hide_banner -loglevel error -y
        -f lavfi -i testsrc2=s=1920x1080:r=25:d=30 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=30
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709
        -color_range tv -c:a aac -b:a 128k -shortest ${KY_EXPORT_BENCH_MEDIA}
    COMMENT "Generating the export benchmark's media"
    VERBATIM)
# Ten minutes of the same with a key frame every 2 s, for the project of 60
# cuts of one file.
set(KY_EXPORT_BENCH_LONG_MEDIA ${PROJECT_BINARY_DIR}/bench-media/export_bench_long_media.mp4)
add_custom_command(OUTPUT ${KY_EXPORT_BENCH_LONG_MEDIA}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/bench-media
    COMMAND ${KY_EXPORT_BENCH_FFMPEG} -nostdin -hide_banner -loglevel error -y
        -f lavfi -i testsrc2=s=1920x1080:r=25:d=600 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=600
        -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709
        -color_trc bt709 -color_range tv -c:a aac -b:a 128k -shortest ${KY_EXPORT_BENCH_LONG_MEDIA}
    COMMENT "Generating the export benchmark's ten-minute media"
    VERBATIM)
add_custom_target(${KY_BENCH_TARGET}_media DEPENDS ${KY_EXPORT_BENCH_MEDIA} ${KY_EXPORT_BENCH_LONG_MEDIA})
add_dependencies(${KY_BENCH_TARGET} ${KY_BENCH_TARGET}_media)
target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_EXPORT_BENCH_MEDIA="${KY_EXPORT_BENCH_MEDIA}"
    KY_EXPORT_BENCH_LONG_MEDIA="${KY_EXPORT_BENCH_LONG_MEDIA}")
# The engine's side counts its GL work per frame.
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GLCallCounter.cpp)
