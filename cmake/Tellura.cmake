# Build rules shared by every subsystem folder.
#
#   src/<sub>/*.cpp      -> tellura_<sub>      plain C++ (no Qt but platform's Qt Core), built in the sanitizer tree too
#   src/<sub>/ui/*.cpp   -> tellura_<sub>_ui   Qt Widgets: the forms (app's: the main window and its handlers)
#   tests/<sub>/*.cpp    -> <sub>_tests        links every plain library
#   tests/<sub>/ui/*.cpp -> <sub>_ui_tests     links every library (Qt offscreen)
#
# Each library links the libraries below it that it uses and nothing else, in no rescanned group, so the
# linker refuses most calls against the folder order; the LibraryOrder test refuses every one and names
# the symbol.

add_library(tellura_deps INTERFACE)
target_include_directories(tellura_deps INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(tellura_deps INTERFACE PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::MPG123
  PkgConfig::KISSFFT PkgConfig::ALSA Threads::Threads)
target_compile_definitions(tellura_deps INTERFACE TELLURA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Remembers a library for the order check: its level (plain libraries at twice their folder's level, ui
# libraries one above), its archive and the libraries it links.
function(tellura_register_library target level uses)
  string(REPLACE ";" "," declared "${uses}")
  set_property(GLOBAL APPEND PROPERTY TELLURA_LIBRARIES "${target}")
  set_property(GLOBAL APPEND PROPERTY TELLURA_ORDER_ENTRIES "${level}:${target}:$<TARGET_FILE:${target}>:${declared}")
endfunction()

# tellura_folder(<sub> LEVEL <n> [USES <sub>...] [UI_USES <sub>|<sub>_ui...])
# LEVEL is the folder's place in the order (folders of one level use nothing of each other); USES names
# what the plain library uses, UI_USES what the ui library uses.
function(tellura_folder sub)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LEVEL" "USES;UI_USES")
  math(EXPR plain_level "${arg_LEVEL} * 2")
  math(EXPR ui_level "${arg_LEVEL} * 2 + 1")
  list(TRANSFORM arg_USES PREPEND tellura_ OUTPUT_VARIABLE uses)
  list(TRANSFORM arg_UI_USES PREPEND tellura_ OUTPUT_VARIABLE ui_uses)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/src/app/main\\.cpp$")
  if(srcs)
    add_library(tellura_${sub} STATIC ${srcs})
    target_link_libraries(tellura_${sub} PUBLIC tellura_deps ${uses})
    tellura_register_library(tellura_${sub} ${plain_level} "${uses}")
  endif()
  if(NOT TELLURA_SANITIZE)
    file(GLOB uisrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/${sub}/ui/*.h)
    if(uisrcs)
      add_library(tellura_${sub}_ui STATIC ${uisrcs})
      target_link_libraries(tellura_${sub}_ui PUBLIC tellura_deps Qt6::Widgets PkgConfig::X11 ${ui_uses})
      tellura_register_library(tellura_${sub}_ui ${ui_level} "${ui_uses}")
    endif()
  endif()
endfunction()

# After the folders: every plain library (tellura_plain_all) and every library (tellura_ui_all) for the
# tests and tools, and the order check over the built archives.
function(tellura_folders_done)
  get_property(libraries GLOBAL PROPERTY TELLURA_LIBRARIES)
  get_property(entries GLOBAL PROPERTY TELLURA_ORDER_ENTRIES)
  set(plain ${libraries})
  list(FILTER plain EXCLUDE REGEX "_ui$")
  add_library(tellura_plain_all INTERFACE)
  target_link_libraries(tellura_plain_all INTERFACE tellura_deps ${plain})
  if(NOT TELLURA_SANITIZE)
    add_library(tellura_ui_all INTERFACE)
    target_link_libraries(tellura_ui_all INTERFACE tellura_deps Qt6::Widgets PkgConfig::X11 ${libraries})
  endif()
  add_test(NAME LibraryOrder COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-layers ${entries})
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
