# The background, texture and view windows (Qt Widgets).
add_library(terrella_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/image_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/background_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_window.cpp)
set_target_properties(terrella_windows PROPERTIES AUTOMOC ON)
target_link_libraries(terrella_windows PUBLIC terrella_application terrella_picture_files terrella_core Qt6::Widgets)
