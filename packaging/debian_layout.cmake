# Run by CPack between the install into its staging folder and the packing of
# the .deb: lays the files out as Debian lays out a game. The program goes to
# /usr/games (it finds its assets in /usr/share/games/tarvello as
# ../share/games/tarvello from there, as it does from bin/), the menu entry is written again to start it there, and the package
# gets its copyright file and a changelog made from the version.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(staged "${root}${prefix}")
set(id "${CPACK_TARVELLO_APP_ID}")
if(NOT EXISTS "${staged}/${CPACK_TARVELLO_BINDIR}/tarvello")
  message(FATAL_ERROR "debian layout: no ${staged}/${CPACK_TARVELLO_BINDIR}/tarvello to move")
endif()

file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/${CPACK_TARVELLO_BINDIR}/tarvello" "${staged}/games/tarvello")
file(GLOB left "${staged}/${CPACK_TARVELLO_BINDIR}/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/${CPACK_TARVELLO_BINDIR}")
endif()

include("${CPACK_TARVELLO_SOURCE_DIR}/packaging/desktop_entry.cmake")
tarvello_write_desktop_entry("${CPACK_TARVELLO_SOURCE_DIR}/packaging/${id}.desktop.in" "${id}"
  "${prefix}/games/tarvello" "${staged}/${CPACK_TARVELLO_DATADIR}/applications/${id}.desktop")

set(doc "${staged}/${CPACK_TARVELLO_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
configure_file("${CPACK_TARVELLO_SOURCE_DIR}/packaging/copyright" "${doc}/copyright" COPYONLY)

# One entry for the version being packed, dated now (or SOURCE_DATE_EPOCH).
string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${when}\n")
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE gz)
if(NOT gz EQUAL 0)
  message(FATAL_ERROR "debian layout: gzip of the changelog failed")
endif()
# Files the package ships are read by all, whatever the builder's umask.
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
