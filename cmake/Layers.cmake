# Include roots, one per layer. Includes are written from src/ ("core/engine/
# Alarm.h"), but no target exports src/ itself: each layer exports a folder in
# the build tree that holds one link, named after the layer, to its own source
# folder. A target sees a layer's headers only when it links that layer, so the
# compiler refuses what the layer rules forbid: the core cannot find
# "platform/...", the ui cannot find "platform/..." or "app/...".
# tests/layering/check_layering.py checks what no include path can stop (an OS
# header in the core, a relative include that climbs out of its layer).
set(QUELLORA_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# Makes <name> (a folder under the source tree) includable as "<name>/..." by
# whoever links <target>.
function(quellora_include_root target name folder)
    set(_root ${QUELLORA_LAYER_ROOTS}/${name})
    file(MAKE_DIRECTORY ${_root})
    file(CREATE_LINK ${folder} ${_root}/${name} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${_root})
endfunction()

# Batches: a layer's files compile a few at a time as one translation unit.
# Most of a Qt file's compile time goes on the same headers, so batching cuts
# a clean build by more than half. The files of a batch share one unit: their
# file-local names must differ. A file with compile definitions of its own
# always compiles alone.
option(QUELLORA_UNITY "Compile the layers and their tests in batches of files" ON)
set(QUELLORA_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch")
function(quellora_unity target)
    if(QUELLORA_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUELLORA_UNITY_BATCH_SIZE})
        # g++ warns of a type with internal linkage used by another's member,
        # which a batch of files brings about without any fault in them.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()
