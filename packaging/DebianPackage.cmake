# The Debian package, built by `cmake --build <build> --target package`. Its
# files sit under the prefix the build was configured with, because the lid
# guard's units, polkit action and install program name the helper by that
# absolute path: configure with -DCMAKE_INSTALL_PREFIX=/usr for a package of
# the usual kind.

# Dependencies: what dpkg-shlibdeps finds the binaries linked to, and the run
# packages that no binary links (plugins, fonts, programs it starts), read
# from the list the set-up scripts install from.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages.txt _package_lines)
set(_section "")
set(_run_packages "")
foreach(_line IN LISTS _package_lines)
    if(_line MATCHES "^# *(.*)$")
        set(_section "${CMAKE_MATCH_1}")
    elseif(_section STREQUAL "Run" AND _line MATCHES "^[a-z0-9][a-z0-9.+-]*$")
        list(APPEND _run_packages ${_line})
    endif()
endforeach()
list(JOIN _run_packages ", " _run_depends)

set(QUELLORA_PACKAGE_MAINTAINER "Quellora maintainers <maintainers@dovrel.invalid>" CACHE STRING
    "The Debian package's Maintainer field")

set(_scripts_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
foreach(_script postinst prerm postrm)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${_script}.in ${_scripts_dir}/${_script} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dovrel)
set(CPACK_PACKAGE_VENDOR Dovrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quellora, a desktop alarm clock that makes sure you are really up")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The units and polkit action have absolute destinations: DESTDIR keeps them in
# the package's staging folder instead of this machine's /etc and /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELLORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_run_depends}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_scripts_dir}/postinst ${_scripts_dir}/prerm ${_scripts_dir}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
