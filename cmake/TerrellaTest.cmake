# One test program, declared by the folder whose code it tests:
#
#   terrella_add_test(<name>
#     SOURCES <file>...                  the test sources
#     LIBS <target>...                   what they link (a gtest main among them)
#     [DEFINITIONS <NAME=value>...]      compile definitions
#     [DEPENDS <target>...]              built first (a program the tests start, pictures)
#     [ENVIRONMENT <NAME=value>...]      set for every test
#     [OUTPUT_DIRECTORY <dir>]           where the program is written (its program directory)
#     [WORKING_DIRECTORY <dir>]          where its tests run
#     [RUN_THROUGH <program>]            a program that starts it (listing and running its tests)
#     [TIMEOUT <seconds>])
#
# Every test of the program is discovered by name, so ctest lists and runs each one.
function(terrella_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIRECTORY;WORKING_DIRECTORY;RUN_THROUGH;TIMEOUT"
                        "SOURCES;LIBS;DEFINITIONS;DEPENDS;ENVIRONMENT")
  # A misspelt keyword would otherwise become a source file or a library name.
  if(arg_UNPARSED_ARGUMENTS OR arg_KEYWORDS_MISSING_VALUES OR NOT arg_SOURCES)
    message(FATAL_ERROR "terrella_add_test(${name}): unknown or empty arguments "
                        "'${arg_UNPARSED_ARGUMENTS}${arg_KEYWORDS_MISSING_VALUES}'")
  endif()

  add_executable(${name} ${arg_SOURCES})
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY TERRELLA_TEST_SOURCES ${source})
  endforeach()
  target_link_libraries(${name} PRIVATE ${arg_LIBS})
  if(arg_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  if(arg_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
  endif()
  if(arg_RUN_THROUGH)
    # Read by the test discovery, which runs the program through it too.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${arg_RUN_THROUGH})
  endif()

  set(discovery ${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)
  if(arg_WORKING_DIRECTORY)
    list(APPEND discovery WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  endif()
  set(properties)
  if(arg_ENVIRONMENT)
    # One argument, semicolons kept: ENVIRONMENT takes the whole list.
    list(JOIN arg_ENVIRONMENT "\\;" environment)
    list(APPEND properties ENVIRONMENT "${environment}")
  endif()
  if(arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(properties)
    gtest_discover_tests(${discovery} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${discovery})
  endif()
endfunction()

# A desktop test program: the real windows on Qt's offscreen platform (testsupport/'s
# fixture and main), written to a program directory with no pictures in it unless
# OUTPUT_DIRECTORY names another, and run from another working directory. Start-up is
# pointed at a sample server that refuses at once, so it tries and finds nothing.
#
#   terrella_add_desktop_test(<name> SOURCES <file>... [LIBS <target>...] [OUTPUT_DIRECTORY <dir>]
#                             [DEPENDS <target>...] [RUN_THROUGH <program>])
function(terrella_add_desktop_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIRECTORY;RUN_THROUGH" "SOURCES;LIBS;DEPENDS")
  if(arg_UNPARSED_ARGUMENTS OR arg_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "terrella_add_desktop_test(${name}): unknown or empty arguments "
                        "'${arg_UNPARSED_ARGUMENTS}${arg_KEYWORDS_MISSING_VALUES}'")
  endif()
  if(NOT arg_OUTPUT_DIRECTORY)
    set(arg_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/desktop_tests)
  endif()
  set(extra)
  if(arg_DEPENDS)
    list(APPEND extra DEPENDS ${arg_DEPENDS})
  endif()
  if(arg_RUN_THROUGH)
    list(APPEND extra RUN_THROUGH ${arg_RUN_THROUGH})
  endif()
  terrella_add_test(${name}
    SOURCES ${arg_SOURCES}
    LIBS terrella_desktop_test_support ${arg_LIBS}
    ${extra}
    OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    ENVIRONMENT QT_QPA_PLATFORM=offscreen TERRELLA_SAMPLE_BASE=http://127.0.0.1:9
    TIMEOUT 120)
endfunction()

# A test file that no test program lists would never be built nor run: call this once, after
# every folder is added, so that such a file stops the configuration instead.
function(terrella_check_every_test_is_built)
  file(GLOB test_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*/*_test.cpp)
  get_property(built GLOBAL PROPERTY TERRELLA_TEST_SOURCES)
  foreach(file IN LISTS test_files)
    if(NOT ${CMAKE_SOURCE_DIR}/${file} IN_LIST built)
      message(FATAL_ERROR "${file} is in no test program: list it in the SOURCES of a "
                          "terrella_add_test in its folder's CMakeLists.txt")
    endif()
  endforeach()
endfunction()
