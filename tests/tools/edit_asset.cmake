# The asset library beside the test binaries (build/tests/EditAsset): what
# the library panels find when the editor runs from there. Packages and
# stills come from the tests' package writers (make-edit-asset), the demo
# video and sound from ffmpeg.
add_executable(ky_make_edit_asset ${CMAKE_CURRENT_LIST_DIR}/make-edit-asset.cpp)
target_link_libraries(ky_make_edit_asset PRIVATE ky_test_support Qt5::Gui)
set(KY_EDIT_ASSET_STAMP ${CMAKE_CURRENT_BINARY_DIR}/EditAsset.stamp)
set(img ${CMAKE_CURRENT_BINARY_DIR}/EditAsset/img)
add_custom_command(OUTPUT ${KY_EDIT_ASSET_STAMP}
    COMMAND ky_make_edit_asset ${CMAKE_CURRENT_BINARY_DIR}
    COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y -f lavfi
        -i testsrc2=size=320x180:rate=25:duration=4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p
        ${img}/1111.mp4
    COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y -f lavfi
        -i sine=frequency=440:sample_rate=44100:duration=3 -c:a libmp3lame ${img}/1111.mp3
    COMMAND ${CMAKE_COMMAND} -E touch ${KY_EDIT_ASSET_STAMP}
    DEPENDS ky_make_edit_asset
    COMMENT "Laying out the asset library beside the tests"
    VERBATIM)
add_custom_target(ky_edit_asset ALL DEPENDS ${KY_EDIT_ASSET_STAMP})
