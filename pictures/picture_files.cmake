# Picture files: loading any supported picture into the 24-bit layout, saving a view
# picture. QtGui and libpng only: no window system.
find_package(PNG REQUIRED)
add_library(terrella_picture_files STATIC ${CMAKE_CURRENT_LIST_DIR}/picture_file.cpp
            ${CMAKE_CURRENT_LIST_DIR}/picture_encoding.cpp)
target_link_libraries(terrella_picture_files PUBLIC terrella_core Qt6::Gui PRIVATE PNG::PNG)

add_executable(picture_file_test ${CMAKE_CURRENT_LIST_DIR}/picture_file_test.cpp)
target_link_libraries(picture_file_test PRIVATE terrella_picture_files GTest::gtest)
gtest_discover_tests(picture_file_test NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
