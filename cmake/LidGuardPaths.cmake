# The lid guard's fixed places, named once for the helper, its install program,
# their install rules and the application that starts that program through
# pkexec. They are built into the binaries: the helper runs as root, so nothing
# at run time may move them.
set(QUELLORA_LIDGUARD_BASE "/var/lib/Dovrel/DezAzizu")
# The helper and its install program sit together in the prefix's
# libexec/dovrel: install() takes the relative folder, the units and the polkit
# action the absolute paths, and the application the folder relative to its
# own bin/, so one installed tree finds them under any prefix.
set(QUELLORA_LIDGUARD_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/dovrel")
set(_lidguard_program_full_dir "${CMAKE_INSTALL_FULL_LIBEXECDIR}/dovrel")
set(QUELLORA_LIDGUARD_HELPER_PATH "${_lidguard_program_full_dir}/com.dovrel.lidguard")
set(QUELLORA_LIDGUARD_INSTALL_PROGRAM_PATH "${_lidguard_program_full_dir}/com.dovrel.lidguard-install")
file(RELATIVE_PATH QUELLORA_LIDGUARD_PROGRAM_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${_lidguard_program_full_dir})
set(QUELLORA_SYSTEMD_SYSTEM_UNIT_DIR "/etc/systemd/system" CACHE PATH "Where the lid guard's system units go")
set(QUELLORA_POLKIT_ACTIONS_DIR "/usr/share/polkit-1/actions" CACHE PATH "Where the lid guard's polkit action goes")
