# The include direction of the layers (cmake/Layers.cmake), read over every source of the
# tree; and the check itself, on a small tree that breaks each rule once.
add_test(NAME layers.IncludesPointDownTheLayers
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
add_test(NAME layers.TheCheckNamesEachIncludeAgainstTheLayers
         COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
                 -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayersSelfTest.cmake)
