# The layers of the source tree, one top-level folder each, and the layers right below each:
#
#   engine <- utils, persistent_storage <- game <- startup <- scenes <- app
#
# A layer may include its own headers and those of every layer below it, never one above or
# beside it; tests/ and bench/ may include everything. Includes are written from the top of
# the tree ("engine/core/Scene.h"). The build gives each layer an include folder that holds
# only what it may see (Folders.cmake), and a ctest check reads every #include against this
# table (CheckLayers.cmake), so one file states the direction for both.
#
# Besides the layers: the renderer (engine/render) is linked into the windowed program only,
# and so is the sound player (engine/mixer): outside the engine they are included by app/ alone.

set(ROADMERGE_LAYERS engine utils persistent_storage game startup scenes app)
set(ROADMERGE_LAYER_BELOW_engine "")
set(ROADMERGE_LAYER_BELOW_utils engine)
set(ROADMERGE_LAYER_BELOW_persistent_storage engine)
set(ROADMERGE_LAYER_BELOW_game utils persistent_storage)
set(ROADMERGE_LAYER_BELOW_startup game)
set(ROADMERGE_LAYER_BELOW_scenes startup)
set(ROADMERGE_LAYER_BELOW_app scenes)

# Folders that only some layers may include, and who those are.
set(ROADMERGE_WINDOW_ONLY engine/render engine/mixer)
set(ROADMERGE_WINDOW_ONLY_USERS engine/render engine/mixer app)

# roadmerge_layer_visible(LAYER OUT): LAYER and every layer below it, in table order.
function(roadmerge_layer_visible layer out)
  set(seen "")
  set(todo ${layer})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND todo ${ROADMERGE_LAYER_BELOW_${next}})
    endif()
  endwhile()
  set(ordered "")
  foreach(l ${ROADMERGE_LAYERS})
    if(l IN_LIST seen)
      list(APPEND ordered ${l})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()
