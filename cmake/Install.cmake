# Installing the app (cmake --install) and packing it as a Debian package (cpack).
#   cmake --install build/host --prefix /usr/local
#   cd build/host && cpack -G DEB
include(GNUInstallDirs)

set(VL_APP_ID "app.velmora.Language")
set(VL_PACKAGE_MAINTAINER "Velmora <support@velmora.app>" CACHE STRING
    "Maintainer of the Debian package (name and e-mail address)")
set(VL_LINUX_DIR ${CMAKE_SOURCE_DIR}/resources/linux)
set(VL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velmora-language)

install(TARGETS velmora-language RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VL_LINUX_DIR}/${VL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(size 16 22 24 32 48 64 96 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VL_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VL_APP_ID}.svg)

# Metainfo with the site the program was built with.
configure_file(${VL_LINUX_DIR}/${VL_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/linux/${VL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/linux/${VL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual page and Debian changelog, compressed as Debian wants them (no time stamp).
configure_file(${VL_LINUX_DIR}/changelog ${CMAKE_BINARY_DIR}/linux/changelog @ONLY)
configure_file(${VL_LINUX_DIR}/velmora-language.1 ${CMAKE_BINARY_DIR}/linux/velmora-language.1 COPYONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/linux/velmora-language.1.gz ${CMAKE_BINARY_DIR}/linux/changelog.gz
  COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/linux/velmora-language.1 ${CMAKE_BINARY_DIR}/linux/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/linux/velmora-language.1 ${CMAKE_BINARY_DIR}/linux/changelog
  VERBATIM)
# The copyright file: the app and every bundled third-party part with its licence.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/linux/copyright
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/third-party-notices.mjs --debian-copyright
          ${CMAKE_BINARY_DIR}/linux/copyright ${VL_PACKAGE_MAINTAINER} ${VL_SITE_URL}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/third-party-notices.mjs ${CMAKE_SOURCE_DIR}/package-lock.json
  VERBATIM)
add_custom_target(vl_install_files ALL DEPENDS
  ${CMAKE_BINARY_DIR}/linux/velmora-language.1.gz ${CMAKE_BINARY_DIR}/linux/changelog.gz ${CMAKE_BINARY_DIR}/linux/copyright)
install(FILES ${CMAKE_BINARY_DIR}/linux/velmora-language.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/linux/changelog.gz ${CMAKE_BINARY_DIR}/linux/copyright DESTINATION ${VL_DOC_DIR})

# --- Debian package ------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-language)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT ${VL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VL_SITE_URL})
# Libraries from the binary (dpkg-shlibdeps), plus what speech playback needs at
# run time: GStreamer's MP3 decoder and audio sinks (plugins-good) and its
# basic elements (plugins-base).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn the Japanese kana and vocabulary, taught in Persian")
# The summary is the synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora Language teaches Persian speakers hiragana and katakana: stroke
animation, tracing scored with up to three stars, and speech. Vocabulary
courses for Japanese, English and French add lessons with quizzes, an
eight-day study guide, listening tables and a record of progress.")
include(CPack)
