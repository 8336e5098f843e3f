# Warning sets: every target links quellora_warnings; the core, which holds the
# arithmetic of time, sound and growth, also links quellora_strict_warnings.
add_library(quellora_warnings INTERFACE)
target_compile_options(quellora_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations
    # Requests are built with designated initialisers that name only what
    # differs from the member defaults; g++ 12 would flag every one of them.
    -Wno-missing-field-initializers
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
# A connection without a context object outlives whatever its lambda captures.
# Qt 6.7 and later refuse such a connect under this flag; on older Qt
# tests/lint/check_connects.py finds them.
target_compile_definitions(quellora_warnings INTERFACE QT_NO_CONTEXTLESS_CONNECT)
if(QUELLORA_WERROR)
    target_compile_options(quellora_warnings INTERFACE -Werror)
endif()

add_library(quellora_strict_warnings INTERFACE)
target_compile_options(quellora_strict_warnings INTERFACE -Wconversion -Wsign-conversion)

# Collects the sources of a layer: every file matching the given globs.
function(quellora_glob_sources out)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${_files} PARENT_SCOPE)
endfunction()

# Turns on AUTOMOC for a target whose sources are globbed. Under Ninja the moc
# step reruns only when a file that it scanned before changes, so a header that
# a glob picks up later would go unscanned until some other file changed. The
# target's source list is kept in a header of its own, rewritten only when the
# list changes; moc scans that header too, so a new file makes it rerun.
function(quellora_automoc target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    get_target_property(_sources ${target} SOURCES)
    list(TRANSFORM _sources PREPEND "// ")
    list(JOIN _sources "\n" _listing)
    set(_listing_header ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.h)
    file(CONFIGURE OUTPUT ${_listing_header} CONTENT "${_listing}\n" @ONLY)
    target_sources(${target} PRIVATE ${_listing_header})
endfunction()
