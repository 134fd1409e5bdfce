# The page's game (cavetap.js, .wasm and .data: the game's data and its fonts,
# cut to the characters its texts use) and the site around it in build-web/site.
set(site "${CMAKE_BINARY_DIR}/../site")
set(fonts "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE CAVETAP_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.json ${CMAKE_SOURCE_DIR}/data/*.jsonc
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${fonts}/NotoSansCJK-Regular.ttc ${fonts}/NotoSansCJK-Bold.ttc
                   COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset_fonts.py /usr/share/fonts/opentype/noto
                           ${fonts} ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/src
                   DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_fonts.py ${CAVETAP_TEXT_FILES}
                   COMMENT "Cutting the fonts down to the texts' characters" VERBATIM)
add_custom_target(cavetap_web_fonts DEPENDS ${fonts}/NotoSansCJK-Regular.ttc ${fonts}/NotoSansCJK-Bold.ttc)

add_executable(cavetap_web src/app/web_main.cpp)
target_link_libraries(cavetap_web PRIVATE cavetap_game cavetap_desktop cavetap_sim)
add_dependencies(cavetap_web cavetap_web_fonts)
set_target_properties(cavetap_web PROPERTIES OUTPUT_NAME cavetap SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${site})
file(GLOB_RECURSE CAVETAP_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
file(GLOB CAVETAP_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.js)
set_property(TARGET cavetap_web APPEND PROPERTY LINK_DEPENDS ${CAVETAP_DATA_FILES} ${CAVETAP_PAGE_FILES}
             ${fonts}/NotoSansCJK-Regular.ttc ${fonts}/NotoSansCJK-Bold.ttc)
target_link_options(cavetap_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # What the web SDL calls from emscripten's own JavaScript library.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-needs.json
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${fonts}@/fonts"
  "SHELL:--exclude-file *.md")

# The site: the page, its manifest, service worker and icon beside the game.
add_custom_target(cavetap_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${site}/
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/make_site.py ${site}
  DEPENDS cavetap_web ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/make_site.py
  COMMENT "Writing the site" VERBATIM)
