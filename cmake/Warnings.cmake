# Warning sets: every target links quellora_warnings; the core, which holds the
# arithmetic of time, sound and growth, also links quellora_strict_warnings.
add_library(quellora_warnings INTERFACE)
target_compile_options(quellora_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations)
if(QUELLORA_WERROR)
    target_compile_options(quellora_warnings INTERFACE -Werror)
endif()

add_library(quellora_strict_warnings INTERFACE)
target_compile_options(quellora_strict_warnings INTERFACE -Wconversion -Wsign-conversion -Wold-style-cast)

# Collects the sources of a layer: every file matching the given globs.
function(quellora_glob_sources out)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${_files} PARENT_SCOPE)
endfunction()
