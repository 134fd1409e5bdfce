# The Debian package: what it installs (the program in /usr/games, the data in
# /usr/share/games/cavetap, the menu entry, icons, metadata, manual and
# copyright) and CPack's settings for the .deb. scripts/package.sh builds it
# from a Release tree of the game alone.

# The icons of the menu, drawn by the game itself at each size of the hicolor theme.
set(CAVETAP_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(CAVETAP_PACKAGE_FILES)
foreach(size ${CAVETAP_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/packaging/icons/${size}/cavetap.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}
                     COMMAND ${CMAKE_COMMAND} -E env CAVETAP_DATA_DIR=${CMAKE_SOURCE_DIR}/data
                             $<TARGET_FILE:cavetap> icon ${size} ${icon}
                     DEPENDS cavetap ${CMAKE_SOURCE_DIR}/data/art/interface.jsonc ${CMAKE_SOURCE_DIR}/data/art/palettes.jsonc
                     COMMENT "Drawing the ${size}px icon" VERBATIM)
  list(APPEND CAVETAP_PACKAGE_FILES ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page (with this version in its header) and the changelog go in
# compressed, as Debian has them.
configure_file(${CMAKE_SOURCE_DIR}/packaging/cavetap.6.in ${CMAKE_BINARY_DIR}/packaging/cavetap.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog COPYONLY)
foreach(file cavetap.6 changelog)
  set(packed ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
  add_custom_command(OUTPUT ${packed}
                     COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/${file} > ${packed}
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/${file}
                     COMMENT "Compressing ${file}")
  list(APPEND CAVETAP_PACKAGE_FILES ${packed})
endforeach()
add_custom_target(cavetap_package_files DEPENDS ${CAVETAP_PACKAGE_FILES})

install(TARGETS cavetap RUNTIME DESTINATION games)
# The notes for whoever edits the data stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/games/cavetap PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/cavetap.desktop DESTINATION share/applications)
# The metadata of software centres, with where its screenshots are published.
# Its releases, like the changelog's entries, are written by hand for each
# version; scripts/package.sh stops when the newest is not this one.
set(CAVETAP_SCREENSHOTS_URL "https://cavetap.org/screenshots" CACHE STRING "Where docs/screen-*.png are published")
configure_file(${CMAKE_SOURCE_DIR}/packaging/org.cavetap.cavetap.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/org.cavetap.cavetap.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.cavetap.cavetap.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/cavetap.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION share/doc/cavetap)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cavetap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Whoever builds the package for others names themselves here (-DCAVETAP_MAINTAINER=...).
set(CAVETAP_MAINTAINER "The cavetap developers <cavetap@example.org>" CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_CONTACT "${CAVETAP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle tap-and-build game in nine caves")
set(CPACK_PACKAGE_DESCRIPTION
    "Tap the cave floor for gold, buy buildings that raise the gold of every tap\n"
    "and hire characters that earn gold every second. Open nine caves one after\n"
    "another, level up three skills, clear the daily missions and collect the\n"
    "gems you find. Progress is kept in one saved game that survives a crash.\n"
    "The game speaks English, German, Spanish, French, Indonesian, Japanese,\n"
    "Korean, Portuguese, Russian and Traditional Chinese.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links, as dpkg-shlibdeps finds them, and the font it draws its text in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
