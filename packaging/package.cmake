# make install (PREFIX, DESTDIR) and the Debian package (make deb): the
# program, its man page, the licence as a machine-readable copyright file and
# the newest NEWS entry as the changelog.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/debian-changelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian-copyright.cmake)

set(DIPCALC_MAINTAINER "dipcalc developers <dipcalc@example.org>" CACHE STRING
  "Name and address of the package's maintainer")

set(DIPCALC_DOCS ${PROJECT_BINARY_DIR}/packaging)
dipcalc_debian_changelog(${PROJECT_SOURCE_DIR}/NEWS ${DIPCALC_DOCS}/changelog)
dipcalc_debian_copyright(${PROJECT_SOURCE_DIR}/LICENSE ${DIPCALC_DOCS}/copyright)

# Man pages and changelogs ship compressed, as Debian wants them, with no
# name or time in the gzip header; without gzip they ship as they are.
find_program(DIPCALC_GZIP gzip)
function(dipcalc_compressed source out)
  get_filename_component(name ${source} NAME)
  if(NOT DIPCALC_GZIP)
    set(${out} ${source} PARENT_SCOPE)
    return()
  endif()
  set(copy ${DIPCALC_DOCS}/compressed/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${DIPCALC_GZIP} -9nf ${copy}
    DEPENDS ${source} VERBATIM)
  set(${out} ${copy}.gz PARENT_SCOPE)
endfunction()
dipcalc_compressed(${PROJECT_SOURCE_DIR}/dipcalc.1 DIPCALC_MAN_PAGE)
dipcalc_compressed(${DIPCALC_DOCS}/changelog DIPCALC_CHANGELOG)
add_custom_target(dipcalc_docs ALL DEPENDS ${DIPCALC_MAN_PAGE} ${DIPCALC_CHANGELOG})

install(TARGETS dipcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compilers' version
# strings, as Debian strips its own binaries.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/dipcalc\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${DIPCALC_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DIPCALC_DOCS}/copyright ${DIPCALC_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dipcalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DIPCALC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for shortened (loaded) half-wave dipoles")
set(CPACK_PACKAGE_DESCRIPTION "A full-screen terminal calculator for shortened half-wave dipole antennas
brought back to resonance by two loading coils: it computes the inductance
of each coil, designs a close-wound coil for it and shows an AWG
copper-wire table. With its output redirected it writes a plain-text
transcript, and it reads its entries from a pipe, so scripts can use it.
With nec2c installed it also checks a design with the NEC-2 engine: the
coil that really makes the modelled antenna resonant, and its SWR band.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The folders of the package are rwxr-xr-x whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The full-wave check runs the NEC-2 engine when it is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS nec2c)
include(CPack)
