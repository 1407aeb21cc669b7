# Every outside library comes from a Debian package (scripts/packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

pkg_check_modules(KY_PKG REQUIRED IMPORTED_TARGET
    egl opengl glew
    libavcodec libavformat libavfilter libavutil libswscale libswresample
    freetype2 harfbuzz polyclipping libgif)

find_path(KY_FREEIMAGE_INCLUDE FreeImage.h REQUIRED)
find_library(KY_FREEIMAGE_LIB freeimage REQUIRED)
find_library(KY_SONIC_LIB sonic REQUIRED)
find_path(KY_RAPIDJSON_INCLUDE rapidjson/document.h REQUIRED)
find_path(KY_EASYLOGGING_INCLUDE easylogging++.h REQUIRED)

add_library(ky_deps INTERFACE)
add_library(ky::deps ALIAS ky_deps)
target_include_directories(ky_deps INTERFACE
    ${KY_FREEIMAGE_INCLUDE} ${KY_RAPIDJSON_INCLUDE} ${KY_EASYLOGGING_INCLUDE})
target_link_libraries(ky_deps INTERFACE
    PkgConfig::KY_PKG ${KY_FREEIMAGE_LIB} ${KY_SONIC_LIB}
    OpenSSL::Crypto Threads::Threads)
# RapidJSON asserts abort on a wrong type; every read is type-checked first,
# and a failed check must never end the process.
target_compile_definitions(ky_deps INTERFACE RAPIDJSON_HAS_STDSTRING=1)
