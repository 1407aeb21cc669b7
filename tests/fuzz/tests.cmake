# The fuzz harness: every .cpp file of this folder (loaders register
# themselves, see FuzzLoader.h), in one GL test binary, so that loaders
# that draw have a context.
file(GLOB KY_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER KY_FUZZ_SOURCES EXCLUDE REGEX "Test\\.cpp$")
target_sources(${KY_TEST_TARGET} PRIVATE ${KY_FUZZ_SOURCES})
ky_gl_tests(${KY_TEST_TARGET})
# Under AddressSanitizer one allocation past 2 GiB is reported as a fault:
# no input of a few kilobytes may make a reader ask for that much.
if(KY_SANITIZE STREQUAL "address")
    list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::max_allocation_size_mb=2048")
endif()
# The editor's readers of outside input (its file helpers and settings, its
# media probes and the kind a file's streams give, the downloader's header
# reading, the recorder's WAV header, the waveform decoder and the library
# entries' package lengths), built into the harness on their own with Qt.
target_sources(${KY_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/editor/helper/JsonFiles.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/Settings.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/FileUtilities.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/MediaInput.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/FileTypes.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/GlobalVideo.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/VideoTurn.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/GlobalAudio.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/helper/DownloadPlan.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/sound/WavHeader.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/sound/WaveformDecoder.cpp
                                         ${PROJECT_SOURCE_DIR}/editor/widgets/PackageFrames.cpp)
target_link_libraries(${KY_TEST_TARGET} PRIVATE Qt5::Gui Qt5::Network Qt5::Multimedia)
