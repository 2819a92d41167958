# Installing and packaging Kalko.
#
# `cmake --install --prefix DIR` lays out DIR/bin/kalko with DIR/Help beside
# it, and a desktop entry, icon, metainfo and man pages under DIR/share.
#
# The Debian package (cpack -G DEB) holds the program and its pages in
# /usr/lib/kalko (bin/kalko with Help/ beside bin/, as the program looks for
# them), and puts everything the desktop and man(1) look for in /usr: a
# relative link /usr/bin/kalko, the desktop entry, icon, metainfo,
# compressed man pages, the copyright file and the changelog. Every one of
# these files belongs to the package; nothing is made by maintainer scripts.

set(KALKO_ID example.korvel.Kalko)
set(dist ${CMAKE_SOURCE_DIR}/dist)
set(staged ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${staged})

# Files under the prefix: part of a plain install, not of the package. The
# entry names the program by its installed path, known only when installing.
file(MAKE_DIRECTORY ${staged}/prefix)
install(CODE "
    set(KALKO_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/kalko\")
    configure_file(\"${dist}/${KALKO_ID}.desktop.in\" \"${staged}/prefix/${KALKO_ID}.desktop\" @ONLY)
" COMPONENT prefix_desktop)
install(FILES ${staged}/prefix/${KALKO_ID}.desktop DESTINATION share/applications
        COMPONENT prefix_desktop)
install(FILES app/icons/kalko.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${KALKO_ID}.svg COMPONENT prefix_desktop)
install(FILES dist/${KALKO_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT prefix_desktop)
install(FILES dist/kalko.1 DESTINATION share/man/man1 COMPONENT prefix_desktop)
install(FILES dist/cs/kalko.1 DESTINATION share/man/cs/man1 COMPONENT prefix_desktop)

# Files in /usr: only the package has them (a plain install into some
# prefix must never write to /usr).
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(pair "kalko.1;kalko.1.gz" "cs/kalko.1;kalko.cs.1.gz" "deb/changelog;changelog.gz")
    list(GET pair 0 source)
    list(GET pair 1 target)
    # -n: no name or time stamp inside, so that rebuilds give the same file.
    add_custom_command(OUTPUT ${staged}/${target}
                       COMMAND ${GZIP} -9nc ${dist}/${source} > ${staged}/${target}
                       DEPENDS ${dist}/${source} VERBATIM)
    list(APPEND compressed ${staged}/${target})
endforeach()
add_custom_target(kalko_package_files ALL DEPENDS ${compressed})
# Relative, as Debian wants links within /usr.
file(CREATE_LINK ../lib/kalko/bin/kalko ${staged}/kalko SYMBOLIC)
# The system's entry finds the program through the link in /usr/bin.
set(KALKO_EXEC kalko)
configure_file(${dist}/${KALKO_ID}.desktop.in ${staged}/${KALKO_ID}.desktop @ONLY)

install(FILES ${staged}/kalko DESTINATION /usr/bin COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${staged}/${KALKO_ID}.desktop DESTINATION /usr/share/applications
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES app/icons/kalko.svg DESTINATION /usr/share/icons/hicolor/scalable/apps
        RENAME ${KALKO_ID}.svg COMPONENT system EXCLUDE_FROM_ALL)
install(FILES dist/${KALKO_ID}.metainfo.xml DESTINATION /usr/share/metainfo
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${staged}/kalko.1.gz DESTINATION /usr/share/man/man1 COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${staged}/kalko.cs.1.gz DESTINATION /usr/share/man/cs/man1 RENAME kalko.1.gz
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES dist/deb/copyright ${staged}/changelog.gz DESTINATION /usr/share/doc/kalko
        COMPONENT system EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalko)
set(CPACK_PACKAGE_VENDOR "KORVEL company")
set(CPACK_PACKAGE_CONTACT "KORVEL company <kalko@korvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "examines pupils in elementary arithmetic")
set(CPACK_PACKAGE_DESCRIPTION [=[Kalko is a desktop program for schoolchildren. It poses a run of randomly
drawn problems in a large font: addition, subtraction, multiplication,
division with remainder, reading a Roman numeral and reading a number
written out in Czech words. The pupil types each answer and learns whether
the previous one was right.

After the last problem an evaluation page shows the success percentage, a
school grade from 1 to 5 under an elementary or a secondary school scale,
and the list of wrong answers, which can be printed. A teacher chooses the
number and the kinds of problems, the ranges of the numbers and the
window's colours and fonts. All text in the program is Czech.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.korvel.example/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr/lib/kalko)
# The program with its pages, and the files in /usr; not the prefix's copies.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Kalko;Unspecified;/"
                                 "${CMAKE_BINARY_DIR};Kalko;system;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the SVG plugins that draw the icons, Qt's Czech
# translation, and the fonts the settings' face names are mapped to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n, fonts-liberation")
# The help pages open in the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack strips the program itself and moves its debug info into the
# kalko-dbgsym package (found by build id, as Debian's own dbgsym packages);
# CPACK_STRIP_FILES would strip it first and leave no debug info to move.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${dist}/deb/dbgsym.cmake)
include(CPack)
