# The web build: configured with emcmake (Debian's emscripten 3.1.x), it turns the game into the
# browser module ringfall.{js,wasm,data} in the build folder's module/; web/package.mjs then gives
# the files their content-hashed names next to the page, the service worker and the manifest.
#
# Emscripten brings its own WebGL 2 and OpenAL; SQLite is not used on the web (the settings live in
# the browser's localStorage). GLM and stb are header-only and reach the build through a folder of
# links to just their own directories: pointing emcc at /usr/include would pull the host's libc
# headers in front of emscripten's, and emcc rightly warns about any -I under /usr.
# Included by the top-level CMakeLists in place of the desktop find_package() block.

set(RINGFALL_WEB_MODULE "${CMAKE_BINARY_DIR}/module" CACHE PATH "Where the browser module (script, wasm, packed data) goes")
set(RINGFALL_WEB_FONTS "/usr/share/fonts/truetype" CACHE PATH "Debian's TrueType font folder (fonts-dejavu-core, fonts-droid-fallback)")

# Coroutines come from <experimental/coroutine> here (see platform/core/coroutine_compat.h), which
# this clang calls deprecated on every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Tests and benchmarks run natively; the browser test drives this build from the desktop side.
set(RINGFALL_TESTS OFF)
set(RINGFALL_BENCH OFF)

set(RINGFALL_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${RINGFALL_WEB_INCLUDE}")
foreach(dep glm stb)
  if(NOT EXISTS "/usr/include/${dep}")
    message(FATAL_ERROR "/usr/include/${dep} is missing: run scripts/setup")
  endif()
  if(NOT IS_SYMLINK "${RINGFALL_WEB_INCLUDE}/${dep}")
    file(CREATE_LINK "/usr/include/${dep}" "${RINGFALL_WEB_INCLUDE}/${dep}" SYMBOLIC)
  endif()
endforeach()
set(RINGFALL_STB_INCLUDE "${RINGFALL_WEB_INCLUDE}/stb")

# Stand-ins for the desktop libraries, so the targets below read the same on both builds.
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RINGFALL_WEB_INCLUDE}")
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
add_library(glfw INTERFACE IMPORTED)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)
set(GLESV2_LIBRARY "")
set(EGL_LIBRARY "")

# Engine sources that only make sense on the desktop.
set(RINGFALL_DESKTOP_ONLY_SOURCES "/(glfw_window|sqlite_settings)\\.cpp$")

# Turns the game executable into the browser module with its packed data and our own page.
function(ringfall_web_executable target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ringfall SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${RINGFALL_WEB_MODULE}")
  set(fonts
    "dejavu/DejaVuSans.ttf"
    "dejavu/DejaVuSans-Bold.ttf"
    "droid/DroidSansFallbackFull.ttf")
  # The Chinese and Japanese face is half the fonts' bytes, and the menu of any other language draws
  # nothing with it.
  set(late_fonts "droid/DroidSansFallbackFull.ttf")
  set(pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
  # The fonts are most of the download: Droid Sans Fallback alone is 4 MB for some 30000 CJK
  # glyphs, of which the game's tables use a few hundred. Every text the game shows comes from
  # data/ or from the code (a sign or a separator), so each font is cut down to the characters
  # of the tables and the sources, plus what text made at run time may need: ASCII and Latin-1,
  # the Cyrillic alphabet (texts are shown in capitals), general and CJK punctuation, currency
  # signs, the arrows, minus and infinity, and the full-width forms. A text added to a table
  # widens the cut at the next build.
  find_program(RINGFALL_HB_SUBSET hb-subset)
  file(GLOB tables CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*.csv")
  file(GLOB_RECURSE code_texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp")
  list(APPEND tables ${code_texts})
  set(text_args)
  foreach(table ${tables})
    list(APPEND text_args "--text-file=${table}")
  endforeach()
  set(font_dir "${CMAKE_BINARY_DIR}/web-fonts")
  set(cut_fonts)
  foreach(font ${fonts})
    if(NOT EXISTS "${RINGFALL_WEB_FONTS}/${font}")
      message(FATAL_ERROR "${RINGFALL_WEB_FONTS}/${font} is missing: run scripts/setup")
    endif()
    get_filename_component(name ${font} NAME)
    if(RINGFALL_HB_SUBSET)
      add_custom_command(OUTPUT "${font_dir}/${name}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${font_dir}"
        COMMAND ${RINGFALL_HB_SUBSET} "${RINGFALL_WEB_FONTS}/${font}" ${text_args}
          "--unicodes+=20-7E,A0-FF,400-45F,2000-206F,20A0-20CF,2190-2193,2212,221E,3000-303F,FF00-FFEF"
          --notdef-outline --no-hinting "--output-file=${font_dir}/${name}"
        DEPENDS "${RINGFALL_WEB_FONTS}/${font}" ${tables}
        COMMENT "Cutting ${name} down to the characters of the game's tables" VERBATIM)
      list(APPEND cut_fonts "${font_dir}/${name}")
      set(packed "${font_dir}/${name}")
    else()
      set(packed "${RINGFALL_WEB_FONTS}/${font}")
    endif()
    if(font IN_LIST late_fonts)
      # Its own file next to the module: the page fetches it with the game only for a player
      # whose language needs it, and for everyone else once the game shows.
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${packed}" "${RINGFALL_WEB_MODULE}/${name}" VERBATIM)
    else()
      # The UI's font finder also looks in the data folder's fonts/.
      list(APPEND pack "SHELL:--preload-file ${packed}@/data/fonts/${name}")
    endif()
  endforeach()
  if(cut_fonts)
    add_custom_target(${target}_fonts DEPENDS ${cut_fonts})
    add_dependencies(${target} ${target}_fonts)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${cut_fonts})
  else()
    message(WARNING "hb-subset (Debian's libharfbuzz-bin) is missing: the web build packs the whole fonts, some 5 MB more to download")
  endif()
  target_link_options(${target} PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS
    ${pack})
  # Relink when the data changes: the packer reads the folder at link time.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})
endfunction()
