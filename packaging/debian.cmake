# `make deb`: a Debian package of the installed files under /usr, built by CPack from the same
# install rules as `make install`.

# The package carries the program's own version, so the two cannot disagree.
file(GLOB_RECURSE version_header ${CMAKE_SOURCE_DIR}/src/*/product_texts.h)
file(STRINGS "${version_header}" version_line REGEX "kProgramVersion\\[\\] = \"[^\"]+\"")
if(NOT version_line MATCHES "\"([^\"]+)\"")
  message(FATAL_ERROR "No kProgramVersion found in src/*/product_texts.h")
endif()
set(ZALVARIS_VERSION ${CMAKE_MATCH_1})

set(ZALVARIS_MAINTAINER "Zalvaris-Team <maintainers@users.noreply.c-seed-9feff068.example>")

# What Debian asks of every package beside the program: the copyright notice and a changelog
# in the package's documentation folder, the changelog compressed.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_gzipped_file(${CMAKE_BINARY_DIR}/changelog changelog_gz)
install(FILES packaging/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zalvaris)
set(CPACK_PACKAGE_VERSION ${ZALVARIS_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZALVARIS_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "telephone cost reports from the Xenia mailer's time files")
set(CPACK_PACKAGE_DESCRIPTION
"Zalvaris reads the call log (time files) that the Xenia mailer of a FidoNet
system writes, works out the tariff zone and the telephone charge units of
every outgoing call, and writes German cost reports for the day before, a day,
a week, a month, a year, a node or all nodes. It can post the report as an
EchoMail message into a Squish or *.MSG area, and is meant to run every night
from cron or a systemd timer.")
include(CPack)
