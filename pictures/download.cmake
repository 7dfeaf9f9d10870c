# The fetch of the sample pictures at start (libcurl).
function(terrella_download_library name base)
  add_library(${name} STATIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sample_download.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE CURL::libcurl)
  target_compile_definitions(${name} PRIVATE "TERRELLA_CONFIGURED_SAMPLE_BASE=\"${base}\"")
endfunction()

terrella_download_library(terrella_download "${TERRELLA_SAMPLE_BASE}")

# The tests run their own HTTP server on 127.0.0.1. They link a twin of the library
# configured with a base they know (a port nobody listens on), whatever this build was
# configured with.
set(test_sample_base "http://127.0.0.1:1")
terrella_download_library(terrella_download_under_test "${test_sample_base}")
add_executable(terrella_download_tests
  ${CMAKE_CURRENT_LIST_DIR}/sample_download_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_samples_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loopback_http_server.cpp)
target_link_libraries(terrella_download_tests PRIVATE
  terrella_download_under_test Threads::Threads GTest::gtest_main)
target_compile_definitions(terrella_download_tests PRIVATE
  "TEST_CONFIGURED_SAMPLE_BASE=\"${test_sample_base}\"")
gtest_discover_tests(terrella_download_tests NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 60)
