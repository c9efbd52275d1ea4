# Build rules shared by every subsystem folder.
#
#   src/<sub>/*.cpp      -> tellura_<sub>      plain C++ (no Qt but platform's Qt Core), built in the sanitizer tree too
#   src/<sub>/ui/*.cpp   -> tellura_<sub>_ui   Qt Widgets: the forms (app's: the main window and its handlers)
#   tests/<sub>/*.cpp    -> <sub>_tests        links every plain library
#   tests/<sub>/ui/*.cpp -> <sub>_ui_tests     links every library (Qt offscreen)
#
# Subsystems call each other in both directions (the link hands frames to the cards and the cards to the
# link), so all libraries of a kind are linked as one group.

add_library(tellura_deps INTERFACE)
target_include_directories(tellura_deps INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(tellura_deps INTERFACE PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::MPG123
  PkgConfig::KISSFFT PkgConfig::ALSA Threads::Threads)
target_compile_definitions(tellura_deps INTERFACE TELLURA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

function(tellura_subsystem_libraries)
  set(plain)
  set(ui)
  foreach(sub ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/src/app/main\\.cpp$")
    if(srcs)
      add_library(tellura_${sub} STATIC ${srcs})
      target_link_libraries(tellura_${sub} PUBLIC tellura_deps)
      list(APPEND plain tellura_${sub})
    endif()
    if(NOT TELLURA_SANITIZE)
      file(GLOB uisrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/${sub}/ui/*.h)
      if(uisrcs)
        add_library(tellura_${sub}_ui STATIC ${uisrcs})
        target_link_libraries(tellura_${sub}_ui PUBLIC tellura_deps Qt6::Widgets PkgConfig::X11)
        list(APPEND ui tellura_${sub}_ui)
      endif()
    endif()
  endforeach()
  string(REPLACE ";" "," plain_list "${plain}")
  add_library(tellura_plain_all INTERFACE)
  target_link_libraries(tellura_plain_all INTERFACE tellura_deps "$<LINK_GROUP:RESCAN,${plain_list}>")
  if(NOT TELLURA_SANITIZE)
    string(REPLACE ";" "," all_list "${plain};${ui}")
    add_library(tellura_ui_all INTERFACE)
    target_link_libraries(tellura_ui_all INTERFACE tellura_deps Qt6::Widgets PkgConfig::X11
      "$<LINK_GROUP:RESCAN,${all_list}>")
  endif()
endfunction()

include(GoogleTest)

# One test binary per folder; test/main.cpp sets up Qt offscreen before any test runs.
function(tellura_add_test_binary name libs)
  add_executable(${name} ${ARGN} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TELLURA_AUDIO=null")
endfunction()

function(tellura_subsystem_tests)
  foreach(sub ${ARGN})
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${sub}/*.cpp)
    if(tsrcs)
      tellura_add_test_binary(${sub}_tests tellura_plain_all ${tsrcs})
    endif()
    if(NOT TELLURA_SANITIZE)
      file(GLOB uitsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${sub}/ui/*.cpp)
      if(uitsrcs)
        tellura_add_test_binary(${sub}_ui_tests tellura_ui_all ${uitsrcs})
        target_compile_definitions(${sub}_ui_tests PRIVATE TELLURA_UI_TESTS=1)
        target_compile_definitions(${sub}_ui_tests PRIVATE TELLURA_BINARY="$<TARGET_FILE:tellura>")
        # Where the screenshot tools that are run by hand leave their pictures.
        target_compile_definitions(${sub}_ui_tests PRIVATE TELLURA_BUILD_DIR="${CMAKE_BINARY_DIR}")
        add_dependencies(${sub}_ui_tests tellura)
      endif()
    endif()
  endforeach()
endfunction()
