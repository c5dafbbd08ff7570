# What `cmake --install` puts under a prefix, and the Debian package CPack
# builds from it (`cpack -G DEB` in the build folder):
#   bin/marrowgate                   the launcher a player runs
#   lib/marrowgate/marrowgate        the game, and only the game
#   share/marrowgate/                Shader, Models, Textures, Fonts (and Sounds)
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/, share/doc/marrowgate/
include(GNUInstallDirs)

set(MARROWGATE_INSTALL_GAME_DIR lib/marrowgate)
set(MARROWGATE_INSTALL_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/marrowgate)
set(MARROWGATE_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/marrowgate)
set(MARROWGATE_PACKAGING_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${MARROWGATE_PACKAGING_BUILD_DIR})

install(TARGETS marrowgate RUNTIME DESTINATION ${MARROWGATE_INSTALL_GAME_DIR})

# The runtime tree the build lays out, minus the font copy and its licence.
install(DIRECTORY ${MARROWGATE_RUNTIME_DIR}/Shader ${MARROWGATE_RUNTIME_DIR}/Models ${MARROWGATE_RUNTIME_DIR}/Textures
        DESTINATION ${MARROWGATE_INSTALL_ASSET_DIR})
install(DIRECTORY ${MARROWGATE_RUNTIME_DIR}/Sounds DESTINATION ${MARROWGATE_INSTALL_ASSET_DIR} OPTIONAL)

# The font stays Debian's: the tree holds a link to fonts-liberation's file,
# which the package depends on. The link is absolute so that it also holds in
# a prefix install and in an unpacked package.
file(CREATE_LINK ${MARROWGATE_FONT_SOURCE} ${MARROWGATE_PACKAGING_BUILD_DIR}/arial.ttf SYMBOLIC)
install(FILES ${MARROWGATE_PACKAGING_BUILD_DIR}/arial.ttf DESTINATION ${MARROWGATE_INSTALL_ASSET_DIR}/Fonts)

# The launcher knows the way from its own folder to the game and its assets.
file(RELATIVE_PATH MARROWGATE_LAUNCHER_TO_GAME /${CMAKE_INSTALL_BINDIR} /${MARROWGATE_INSTALL_GAME_DIR}/marrowgate)
file(RELATIVE_PATH MARROWGATE_LAUNCHER_TO_ASSETS /${CMAKE_INSTALL_BINDIR} /${MARROWGATE_INSTALL_ASSET_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/marrowgate.in ${MARROWGATE_PACKAGING_BUILD_DIR}/marrowgate @ONLY)
# A prefix install puts it in bin/, where a player's PATH looks; Debian wants
# the commands of games in /usr/games, so the package takes that copy instead.
# Both folders lie one level below the prefix: the same script serves both.
install(PROGRAMS ${MARROWGATE_PACKAGING_BUILD_DIR}/marrowgate DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT launcher_bin)
install(PROGRAMS ${MARROWGATE_PACKAGING_BUILD_DIR}/marrowgate DESTINATION games
        COMPONENT launcher_games EXCLUDE_FROM_ALL)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/marrowgate.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The entry software centres list the game by (AppStream).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.example.marrowgate.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${MARROWGATE_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The game puts the same pictures on its window, found as ../Icons/hicolor/
# from its assets: a relative link to the theme folder above, not a copy.
file(CREATE_LINK ../icons ${MARROWGATE_PACKAGING_BUILD_DIR}/Icons SYMBOLIC)
install(FILES ${MARROWGATE_PACKAGING_BUILD_DIR}/Icons DESTINATION ${MARROWGATE_INSTALL_ASSET_DIR})

# Debian keeps manual pages and changelogs compressed, the same bytes on every build.
configure_file(${CMAKE_CURRENT_LIST_DIR}/marrowgate.6.in ${MARROWGATE_PACKAGING_BUILD_DIR}/marrowgate.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${MARROWGATE_PACKAGING_BUILD_DIR}/changelog COPYONLY)
set(MARROWGATE_COMPRESSED_DOCS)
foreach(name marrowgate.6 changelog)
  set(plain ${MARROWGATE_PACKAGING_BUILD_DIR}/${name})
  add_custom_command(OUTPUT ${plain}.gz COMMAND gzip -9nkf ${plain} DEPENDS ${plain} VERBATIM)
  list(APPEND MARROWGATE_COMPRESSED_DOCS ${plain}.gz)
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${MARROWGATE_COMPRESSED_DOCS})
install(FILES ${MARROWGATE_PACKAGING_BUILD_DIR}/marrowgate.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${MARROWGATE_PACKAGING_BUILD_DIR}/changelog.gz
        DESTINATION ${MARROWGATE_INSTALL_DOC_DIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowgate)
set(CPACK_PACKAGE_VENDOR "The Marrowgate developers")
set(CPACK_PACKAGE_CONTACT "Marrowgate developers <marrowgate@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cat-in-a-cap runner through a sewer tunnel")
set(CPACK_PACKAGE_DESCRIPTION
  "A small 3-D arcade runner. A cat in a cap runs by itself down a sewer tunnel
of 27 sections; the player steers it with the mouse and makes it jump,
collects twelve basketballs and keeps clear of barrels, pipes, lamps and
water gaps. Three lives; passing the end of the tunnel wins the game.
.
It needs OpenGL 3.3; Mesa's software renderer is enough.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the game links (dpkg-shlibdeps); the font is
# opened by name, so no linker can see it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# One package of everything but the prefix install's launcher.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified launcher_games)
include(CPack)
