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

# The folders of game/ follow an order of their own, lowest first: the record and the rules
# below, the views above, so that money, prices, purchases and saves are decided in one place
# and a view only shows them and answers the player:
#
#   base <- storage <- player <- road <- car <- enemies <- weapons <- upgrades <- merge <- ui <- audio
#
#   base      shared low-level headers: execution orders, physics layers, number formats
#   storage   the saved records and their storage objects
#   player    the progress holder (every change of the record goes through it), tap input
#   road .. merge   the rules of driving, the car, combat, upgrades and the workshop
#   ui, audio the views: they read the rules and the record and subscribe to their events
#
# A folder may include its own headers and those of every folder below it. The files right in
# game/ (the composition root and a few scene helpers) may include every folder; no folder
# includes them. CheckLayers.cmake reads the game's includes against this table too.
set(ROADMERGE_GAME_FOLDERS base storage player road car enemies weapons upgrades merge ui audio)
set(ROADMERGE_GAME_FOLDER_BELOW_base "")
set(ROADMERGE_GAME_FOLDER_BELOW_storage base)
set(ROADMERGE_GAME_FOLDER_BELOW_player storage)
set(ROADMERGE_GAME_FOLDER_BELOW_road player)
set(ROADMERGE_GAME_FOLDER_BELOW_car road)
set(ROADMERGE_GAME_FOLDER_BELOW_enemies car)
set(ROADMERGE_GAME_FOLDER_BELOW_weapons enemies)
set(ROADMERGE_GAME_FOLDER_BELOW_upgrades weapons)
set(ROADMERGE_GAME_FOLDER_BELOW_merge upgrades)
set(ROADMERGE_GAME_FOLDER_BELOW_ui merge)
set(ROADMERGE_GAME_FOLDER_BELOW_audio ui)

# The includes that still run against the game's order, "file>include" each, with the reason
# it stays. Nothing else may; an entry whose include is gone fails the check until it is
# removed here, so the list only shrinks.
set(ROADMERGE_GAME_AGAINST_ORDER
    # The road is the registry of the enemies on it: it follows their deaths and liveness.
    "game/road/Road.cpp>game/enemies/Enemy.h")

# roadmerge_ordered_visible(PREFIX NAME OUT): NAME and everything below it in the table
# ${PREFIX}S / ${PREFIX}_BELOW_<name>, in table order.
function(roadmerge_ordered_visible prefix name out)
  set(seen "")
  set(todo ${name})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND todo ${${prefix}_BELOW_${next}})
    endif()
  endwhile()
  set(ordered "")
  foreach(l ${${prefix}S})
    if(l IN_LIST seen)
      list(APPEND ordered ${l})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# roadmerge_layer_visible(LAYER OUT): LAYER and every layer below it, in table order.
function(roadmerge_layer_visible layer out)
  roadmerge_ordered_visible(ROADMERGE_LAYER ${layer} visible)
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

# roadmerge_game_visible(FOLDER OUT): the game folder and every one below it, in table order.
function(roadmerge_game_visible folder out)
  roadmerge_ordered_visible(ROADMERGE_GAME_FOLDER ${folder} visible)
  set(${out} ${visible} PARENT_SCOPE)
endfunction()
