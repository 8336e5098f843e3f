# The lid guard's fixed places, named once for the helper, its install program
# and the application that starts that program through pkexec. They are built
# into the binaries: the helper runs as root, so nothing at run time may move
# them.
set(QUELLORA_LIDGUARD_BASE "/var/lib/Dovrel/DezAzizu")
set(QUELLORA_LIDGUARD_HELPER_PATH "${CMAKE_INSTALL_FULL_LIBEXECDIR}/com.dovrel.lidguard")
set(QUELLORA_LIDGUARD_INSTALL_PROGRAM_PATH "${CMAKE_INSTALL_FULL_LIBEXECDIR}/dovrel/com.dovrel.lidguard-install")
set(QUELLORA_SYSTEMD_SYSTEM_UNIT_DIR "/etc/systemd/system" CACHE PATH "Where the lid guard's system units go")
set(QUELLORA_POLKIT_ACTIONS_DIR "/usr/share/polkit-1/actions" CACHE PATH "Where the lid guard's polkit action goes")
