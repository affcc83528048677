# Installing the game like a Linux game (Debian's games layout and the freedesktop conventions):
#   PREFIX/games/yulefire                                 the executable
#   PREFIX/share/games/yulefire/{scenes,templates,shaders}  its data, found relative to it
#   PREFIX/share/applications/org.yulefire.Yulefire.desktop the menu entry
#   PREFIX/share/icons/hicolor/NxN/apps/yulefire.png       the icon, drawn at build time
#   PREFIX/share/metainfo/org.yulefire.Yulefire.metainfo.xml  AppStream metadata
#   PREFIX/share/man/man6/yulefire.6.gz                    the manual page
# `scripts/package.sh` makes a Debian package of the same with CPack.

set(YF_APP_ID "org.yulefire.Yulefire")

install(TARGETS yulefire RUNTIME DESTINATION ${YF_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${YF_INSTALL_DATADIR})

# The icon, drawn by the game's own tool at the sizes icon themes look for.
set(YF_ICON_SIZES 16 24 32 48 64 128 256 512)
add_executable(yf_draw_icon ${PROJECT_SOURCE_DIR}/tools/icon/draw_icon.cpp)
target_include_directories(yf_draw_icon SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(yf_draw_icon PRIVATE ${STB_LIB})
set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files "")
foreach(size ${YF_ICON_SIZES})
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/yulefire.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND yf_draw_icon ${icon_dir} ${YF_ICON_SIZES}
  DEPENDS yf_draw_icon
  COMMENT "Drawing the game's icon")

# The manual page, compressed as Debian keeps them; the metainfo with the version.
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/yulefire.6 ${CMAKE_BINARY_DIR}/man/yulefire.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${YF_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/metainfo/${YF_APP_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/yulefire.6.gz
  COMMAND gzip -9 -n -f -k ${CMAKE_BINARY_DIR}/man/yulefire.6
  DEPENDS ${CMAKE_BINARY_DIR}/man/yulefire.6
  COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/linux/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/linux/changelog
  COMMENT "Compressing the changelog")
add_custom_target(yf_desktop_files ALL
  DEPENDS ${icon_files} ${CMAKE_BINARY_DIR}/man/yulefire.6.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${YF_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/${YF_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${icon_dir} DESTINATION share/icons)
install(FILES ${CMAKE_BINARY_DIR}/man/yulefire.6.gz DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION share/doc/yulefire)

# The Debian package: its shared-library dependencies are read off the executable by
# dpkg-shlibdeps; what is opened by name at run time (the fonts, and OpenGL, which SDL loads:
# libGL for the desktop path, EGL and GLES for --gles) is written here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yulefire)
set(CPACK_PACKAGE_VENDOR "The Yulefire developers")
set(CPACK_PACKAGE_CONTACT "The Yulefire developers <developers@yulefire.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person shooter in a snowbound arena")
# Debian's control file wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Yulefire is a single-player first-person shooter set in a walled arena
of snow. Hold off waves of enemy units with ornament guns, icicle rifles,
freezing and cutting beams and ice rockets, light fireworks among them, dodge
mines and beat your high score. Plays with keyboard and mouse, a game
controller or a touch screen.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://yulefire.org")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl1, libgles2")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Only what a player needs: the test and benchmark programs have no install rules.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
