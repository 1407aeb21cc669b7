# Stand-in definitions of engine members whose own subsystem is not built yet
# (see the files in this folder). An object library, so every definition
# reaches the program; the subsystem that implements a member deletes its
# stand-in, so no program ever holds two definitions.
if(NOT TARGET ky_test_standins)
    file(GLOB KY_TEST_STANDIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
    add_library(ky_test_standins OBJECT ${KY_TEST_STANDIN_SOURCES})
    target_include_directories(ky_test_standins PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(ky_test_standins PUBLIC KYEdit)
endif()
