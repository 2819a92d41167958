# Installing Kalko.
#
# The program looks for its help pages beside its own bin/ folder, so the
# two always travel together as one tree: TREE/bin/kalko and TREE/Help/.
# Where that tree goes depends on the prefix, which `cmake --install
# --prefix` may change after configuring, so it is decided when installing:
#
# - /usr and /usr/local are shared with every other program: the tree is
#   PREFIX/lib/kalko (a program's private files belong in lib/), with a
#   relative link PREFIX/bin/kalko to it. The Debian package is exactly this
#   install of /usr.
# - Any other prefix (/opt/kalko, a home folder) is Kalko's own, and is the
#   tree itself: PREFIX/bin/kalko with PREFIX/Help/ beside bin/.
#
# Either way the desktop entry, icon, metainfo and man pages go to
# PREFIX/share, where the desktop and man(1) look for them.

set(KALKO_ID example.korvel.Kalko)
set(dist ${CMAKE_SOURCE_DIR}/dist)
set(staged ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${staged})

install(CODE [[
    if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/*$")
        set(KALKO_TREE lib/kalko/)
    else()
        set(KALKO_TREE "")
    endif()
]])
# The destinations below name KALKO_TREE as the install script sees it.
install(TARGETS kalko RUNTIME DESTINATION [[${KALKO_TREE}bin]])
install(DIRECTORY about/Help/ DESTINATION [[${KALKO_TREE}Help]])

# Relative, so that the link holds wherever the prefix is copied (Debian
# wants links within /usr relative too).
file(CREATE_LINK ../lib/kalko/bin/kalko ${staged}/kalko SYMBOLIC)
# The desktop entry names the program by its installed path, known only when
# installing; in /usr by its bare name, as the system's own entries do.
install(CODE "
    if(KALKO_TREE)
        file(INSTALL \"${staged}/kalko\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/bin\")
    endif()
    if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/*$\")
        set(KALKO_EXEC kalko)
    else()
        set(KALKO_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/kalko\")
    endif()
    # Made in place: two installs from one build tree at once share no file.
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${KALKO_ID}.desktop\")
    message(STATUS \"Installing: \${entry}\")
    configure_file(\"${dist}/${KALKO_ID}.desktop.in\" \"\${entry}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
")
install(FILES app/icons/kalko.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${KALKO_ID}.svg)
install(FILES dist/${KALKO_ID}.metainfo.xml DESTINATION share/metainfo)
# The man pages name the project's version.
configure_file(${dist}/kalko.1.in ${staged}/kalko.1 @ONLY)
configure_file(${dist}/cs/kalko.1.in ${staged}/cs/kalko.1 @ONLY)
install(FILES ${staged}/kalko.1 DESTINATION share/man/man1)
install(FILES ${staged}/cs/kalko.1 DESTINATION share/man/cs/man1)

# The entry as the system's install has it, for the tests.
set(KALKO_EXEC kalko)
configure_file(${dist}/${KALKO_ID}.desktop.in ${staged}/${KALKO_ID}.desktop @ONLY)
