# What `cmake --install` puts into a prefix for a host built outside the tree:
#
#   lib/libKYEdit.so
#   include/kyedit/Render/Edit/KYZU*.h, KYEditExport.h   (the include root is
#       include/kyedit, so the headers' own "Render/Edit/..." includes work)
#   lib/cmake/KYEdit/KYEditConfig.cmake, KYEditConfigVersion.cmake
#       (find_package(KYEdit): the imported target KYEdit::KYEdit)
#   lib/pkgconfig/kyedit.pc   (pkg-config kyedit)
#
# Only the exported interface is installed: the engine's inner headers, the
# editor, the tools, the tests and the benchmarks are not. The library's own
# dependencies (FFmpeg, FreeType, ...) come with it as DT_NEEDED entries; a
# host links EGL and OpenGL itself, for the context it makes current.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KY_PACKAGE_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/kyedit)
set(KY_PACKAGE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KYEdit)

install(TARGETS KYEdit LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine)
file(GLOB ky_exported_headers CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/Render/Edit/KYZU*.h ${PROJECT_SOURCE_DIR}/Render/Edit/KYEditExport.h)
install(FILES ${ky_exported_headers} DESTINATION ${KY_PACKAGE_INCLUDE_DIR}/Render/Edit COMPONENT engine)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/KYEditConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/KYEditConfig.cmake
                              INSTALL_DESTINATION ${KY_PACKAGE_CMAKE_DIR}
                              PATH_VARS KY_PACKAGE_INCLUDE_DIR CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/KYEditConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/KYEditConfig.cmake
              ${PROJECT_BINARY_DIR}/package/KYEditConfigVersion.cmake
        DESTINATION ${KY_PACKAGE_CMAKE_DIR} COMPONENT engine)

# The pkg-config file names the prefix the files are installed to, which
# `cmake --install --prefix` may choose after configuration: it is written
# at install time.
set(KY_PC_PREFIX "@KY_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/package/kyedit.pc.in ${PROJECT_BINARY_DIR}/package/kyedit.pc.in @ONLY)
install(CODE "
    set(KY_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/package/kyedit.pc.in\"
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/kyedit.pc\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/kyedit.pc\")
" COMPONENT engine)
