# The browser build (emcmake; `make web`): the layers compiled to WebAssembly,
# the *_web.cpp exports, and the page of host/web, all into the build folder:
# mosaro.js + mosaro.wasm (the core), mosaro.data (content files, the board's
# fonts and the bundled puzzles, mounted read-only), index.html and its scripts.
# The libraries come from host/web/build-deps.sh (CMAKE_FIND_ROOT_PATH); GL and
# EGL are emscripten's own emulation over WebGL 1. No emscripten port is used.

target_compile_definitions(eng_platform PRIVATE MOSARO_CONTENT_DIR="/content")
target_link_libraries(eng_platform PUBLIC pugixml::pugixml)
target_link_libraries(eng_render PUBLIC PNG::PNG Freetype::Freetype)
target_link_libraries(qv_format PUBLIC pugixml::pugixml)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/host/web)
set(WEB_PAGE_FILES index.html style.css host.js app.js)
set(WEB_FONTS /usr/share/fonts/truetype/liberation)
set(WEB_FONT_FILES LiberationSansNarrow-Bold.ttf LiberationSans-Regular.ttf LiberationSans-Bold.ttf)

# The import of a player's file: the solver and the import library, with the
# driver's puzzle files and verdicts, as `mosaro import` has them.
add_subdirectory(${CMAKE_SOURCE_DIR}/mosaro/solver solver)
add_subdirectory(${CMAKE_SOURCE_DIR}/mosaro/import import)
set(WEB_IMPORT_SOURCES ${WEB_DIR}/Import_web.cpp ${CMAKE_SOURCE_DIR}/tools/mosaro/PuzzleFiles.cpp
    ${CMAKE_SOURCE_DIR}/tools/mosaro/SolveCommand.cpp ${CMAKE_SOURCE_DIR}/tools/mosaro/SolveOptions.cpp
    ${CMAKE_SOURCE_DIR}/tools/mosaro/DriverHost.cpp ${CMAKE_SOURCE_DIR}/tools/mosaro/host_bitmaps.cpp)

add_executable(mosaro_web ${MOSARO_WEB_SOURCES} ${WEB_IMPORT_SOURCES})
target_include_directories(mosaro_web PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(mosaro_web PROPERTIES OUTPUT_NAME mosaro SUFFIX ".js")
# The application layer goes in whole, as in the native programs (its
# environment installs itself from a static initialiser).
target_link_libraries(mosaro_web PRIVATE mosaro_app mosaro_import mosaro_solver)
target_link_options(mosaro_web PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:qv_app>" "LINKER:--no-whole-archive")
# (SHELL: keeps CMake from merging the repeated option.)
set(WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
                "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/puzzles@/bundle")
foreach(font IN LISTS WEB_FONT_FILES)
  list(APPEND WEB_PRELOAD "SHELL:--preload-file ${WEB_FONTS}/${font}@${WEB_FONTS}/${font}")
endforeach()
target_link_options(mosaro_web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_FUNCTIONS=_malloc,_free
  "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8"
  ${WEB_PRELOAD})
file(GLOB_RECURSE WEB_DATA_DEPENDS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/* ${CMAKE_SOURCE_DIR}/puzzles/*)
set_property(TARGET mosaro_web APPEND PROPERTY LINK_DEPENDS ${WEB_DATA_DEPENDS})

set(WEB_PAGE_OUT)
foreach(f IN LISTS WEB_PAGE_FILES)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f} COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/${f} ${CMAKE_BINARY_DIR}/${f}
                     DEPENDS ${WEB_DIR}/${f})
  list(APPEND WEB_PAGE_OUT ${CMAKE_BINARY_DIR}/${f})
endforeach()
add_custom_target(web_page ALL DEPENDS ${WEB_PAGE_OUT})
