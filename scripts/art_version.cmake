# Writes OUT, a header that names a hash of the picture generator's own code, so
# any change of the drawing makes every cached picture again. Run by the build
# whenever a source of src/art/ changes; the header is rewritten only when the
# hash differs, so nothing else rebuilds for nothing.
string(REPLACE "|" ";" files "${SOURCES}")
list(SORT files)
set(all "")
foreach(file ${files})
  file(SHA256 "${file}" one)
  get_filename_component(name "${file}" NAME)
  string(APPEND all "${name}:${one};")
endforeach()
string(SHA256 hash "${all}")
string(SUBSTRING "${hash}" 0 16 hash)
set(text "// Made by scripts/art_version.cmake: a hash of the picture generator's code.\n#pragma once\n#define CAVETAP_ART_CODE_HASH \"${hash}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
