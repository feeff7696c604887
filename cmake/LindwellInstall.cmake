# Installing (cmake --install, GNUInstallDirs) and the Debian package (make package, CPack).
include(GNUInstallDirs)

set(LINDWELL_APP_ID org.lindwell.Lindwell)
set(LINDWELL_DATA ${PROJECT_SOURCE_DIR}/data)
# AppStream wants the screenshot as a web address: where docs/screenshot.png is published.
set(LINDWELL_SCREENSHOT_URL "" CACHE STRING
    "Web address of docs/screenshot.png for the AppStream metainfo (empty: no screenshot entry)")
# The screenshot's size, read from its PNG header so that the metainfo stays true to it.
file(READ ${PROJECT_SOURCE_DIR}/docs/screenshot.png png_header LIMIT 24 HEX)
string(SUBSTRING "${png_header}" 32 8 png_width)
string(SUBSTRING "${png_header}" 40 8 png_height)
math(EXPR LINDWELL_SCREENSHOT_WIDTH "0x${png_width}")
math(EXPR LINDWELL_SCREENSHOT_HEIGHT "0x${png_height}")

set(metainfo ${PROJECT_BINARY_DIR}/${LINDWELL_APP_ID}.metainfo.xml)
configure_file(${LINDWELL_DATA}/${LINDWELL_APP_ID}.metainfo.xml.in ${metainfo} @ONLY)
if(NOT LINDWELL_SCREENSHOT_URL)
  # Without a published address the metainfo goes without its screenshot.
  file(READ ${metainfo} text)
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" text "${text}")
  file(WRITE ${metainfo} "${text}")
endif()

# The program finds its help file next to itself (the build tree) or here.
set(LINDWELL_HELP_DIR ${CMAKE_INSTALL_DATADIR}/lindwell)
file(RELATIVE_PATH help_from_bin /${CMAKE_INSTALL_BINDIR} /${LINDWELL_HELP_DIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/view/help_path.cpp TARGET_DIRECTORY lw_view APPEND PROPERTY
             COMPILE_DEFINITIONS LINDWELL_HELP_FROM_BIN="${help_from_bin}")

install(TARGETS lindwell lindwell-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/src/Lindwell.hlp DESTINATION ${LINDWELL_HELP_DIR})
install(FILES ${LINDWELL_DATA}/${LINDWELL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LINDWELL_DATA}/${LINDWELL_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${LINDWELL_APP_ID}.xml)
install(FILES ${LINDWELL_DATA}/icons/${LINDWELL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${LINDWELL_DATA}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")
# Who answers for the package: the Maintainer field, the changelog's signature
# and the copyright file's contact. Whoever publishes a package sets their own.
set(LINDWELL_MAINTAINER "The Lindwell developers <developers@lindwell.org>" CACHE STRING
    "Maintainer of the Debian package (Name <address>)")

# Man pages, the changelog and the copyright file as Debian keeps them: the
# first two compressed (gzip -n: no name or time stamp, so builds are the same).
set(LINDWELL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lindwell)
set(debian_out ${PROJECT_BINARY_DIR}/debian)
configure_file(${LINDWELL_DATA}/debian/changelog.in ${debian_out}/changelog @ONLY)
configure_file(${LINDWELL_DATA}/debian/copyright ${debian_out}/copyright @ONLY)
set(compressed_docs)
foreach(source ${PROJECT_SOURCE_DIR}/docs/man/lindwell.1 ${PROJECT_SOURCE_DIR}/docs/man/lindwell-tool.1
               ${debian_out}/changelog)
  get_filename_component(name ${source} NAME)
  set(out ${debian_out}/${name}.gz)
  add_custom_command(OUTPUT ${out} COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${out}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_docs ${out})
endforeach()
add_custom_target(lindwell_compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${debian_out}/lindwell.1.gz ${debian_out}/lindwell-tool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${debian_out}/changelog.gz ${debian_out}/copyright DESTINATION ${LINDWELL_DOC_DIR})

# make package: a .deb named lindwell_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lindwell)
set(CPACK_PACKAGE_VENDOR "The Lindwell developers")
set(CPACK_PACKAGE_CONTACT "${LINDWELL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for counted cross-stitch patterns")
# Lines of at most 80 characters, as the Debian control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Lindwell draws full crosses, half stitches, back stitches and back lines in"
       "DMC thread colours on a fabric grid, edits blocks of the pattern, lays texts"
       "and pictures over it, turns a photo into a pattern, prints charts with a"
       "colour key, and keeps designs in its own .tpz files or exchanges them with"
       "other cross-stitch programs as OXS files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries alone do not name: Qt's X11 platform plugin, its picture readers, and the
# default font of text objects.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
