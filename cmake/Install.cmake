# Installed as a Linux program: the commands in bin/, the icon in the hicolor theme, a menu entry; and a
# Debian package of that (scripts/package). An installed program keeps each user's files in that
# user's data folder, since it cannot write its own.
include(GNUInstallDirs)

install(TARGETS tellura tellura-access RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS $<TARGET_FILE:cardsim> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tellura-cardsim)
install(FILES src/app/tellura.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES src/app/tellura.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tellura)
set(CPACK_PACKAGE_CONTACT "Tellura developers <tellura@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Controller for LED caption signs at stage shows")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
# The shared libraries (Qt 6 widgets, FreeType, fontconfig, libmpg123, kissfft, ALSA, OpenSSL's libcrypto) are found by
# dpkg-shlibdeps; what the program loads by other means is named here: Qt's X11 platform plugin, Qt's
# Chinese texts, the two fonts the caption faces map to and the fallback face of the rarest GBK characters.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-arphic-uming, fonts-wqy-zenhei, fonts-wqy-microhei")
# Chinese is typed through an input method: ibus's Qt 6 plugin ships with Qt's GUI library, fcitx5's does
# not, and fcitx5 itself only recommends it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6")
include(CPack)
