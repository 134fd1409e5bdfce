# The web page's build (emscripten, through scripts/web.sh): the libraries are
# the static ones scripts/web.sh built into CAVETAP_WEB_SYSROOT, nlohmann-json
# is the host's header-only library, and there are no threads.
set(CAVETAP_WEB_SYSROOT "" CACHE PATH "The web libraries' sysroot (scripts/web.sh builds it)")
if(NOT EXISTS "${CAVETAP_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${CAVETAP_WEB_SYSROOT}': build the page with scripts/web.sh")
endif()
set(sysroot "${CAVETAP_WEB_SYSROOT}")
# The game reads its data from the files packed into the page.
set(CAVETAP_DATA_DIR /data CACHE PATH "The data folder the game reads when no other is found" FORCE)

# The game throws and catches; emscripten ignores exceptions unless told.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What emscripten's C++ library lacks, in headers of our own.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)

function(cavetap_web_library name)
  cmake_parse_arguments(LIB "" "" "FILES;INCLUDES;LINKS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(file ${LIB_FILES})
    list(APPEND files "${sysroot}/lib/${file}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${sysroot}/include;${LIB_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${files};${LIB_LINKS}")
endfunction()

cavetap_web_library(ZLIB::ZLIB FILES libz.a)
cavetap_web_library(SQLite::SQLite3 FILES libsqlite3.a)
cavetap_web_library(PkgConfig::SDL2 FILES libSDL2_ttf.a libSDL2_image.a libSDL2.a libharfbuzz.a libfreetype.a libpng16.a
                    INCLUDES "${sysroot}/include/SDL2" LINKS ZLIB::ZLIB)
cavetap_web_library(PkgConfig::SDL2_MIXER FILES libSDL2_mixer.a INCLUDES "${sysroot}/include/SDL2"
                    LINKS PkgConfig::SDL2)
add_library(PkgConfig::UNIBREAK INTERFACE IMPORTED GLOBAL)  # the web breaks lines by rules of its own
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# nlohmann-json is headers only: the host's, seen through a folder of its own
# so that no other host header is in reach.
set(json_headers "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${json_headers}")
if(NOT EXISTS "${json_headers}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${json_headers}/nlohmann" SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${json_headers}")
