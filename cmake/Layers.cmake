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
