# The layering: the kernel links with nothing above it, and no file includes a header
# of a part above its own.
add_executable(core_only ${CMAKE_CURRENT_SOURCE_DIR}/layers/CoreOnly.cpp)
# Every object of the kernel is taken in, not only those the program calls.
target_link_libraries(core_only PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kestrilon_core>" kestrilon_platform)
add_test(NAME Layers.CoreLinksAlone COMMAND core_only)
# So does each library of the machining side with only the layers below it: a call from
# one of its files upward does not link, and the build stops there.
foreach(layer tools cam formats output)
  add_executable(${layer}_only ${CMAKE_CURRENT_SOURCE_DIR}/layers/CoreOnly.cpp)
  target_link_libraries(${layer}_only PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kestrilon_${layer}>")
  add_test(NAME Layers.${layer}LinksWithTheLayersBelow COMMAND ${layer}_only)
endforeach()
add_test(NAME Layers.IncludesGoDownOnly
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/CheckIncludes.cmake)
# The CI check of the include layers (scripts/check_layers.sh) on the tree, and on copies with an include planted.
add_test(NAME Layers.CheckScriptPasses COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_layers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME Layers.CheckScriptFailsOnPlanted
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers/CheckLayersPlanted.sh ${CMAKE_SOURCE_DIR})
# No reader shows a box of its own (scripts/check_readers.sh) on the tree, and on copies with a box planted.
add_test(NAME Layers.ReadersCheckPasses COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_readers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME Layers.ReadersCheckFailsOnPlanted
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers/CheckReadersPlanted.sh ${CMAKE_SOURCE_DIR})
# The main window leaves no member of the window interface out: taken out, the build fails.
add_test(NAME Layers.WindowLeavesNoMemberOut
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers/WindowMembersPlanted.sh ${CMAKE_SOURCE_DIR} ${CMAKE_CXX_COMPILER})
# The NC writers' one walk (scripts/check_nc_walk.sh) on the tree, and on copies with a second walk planted.
add_test(NAME Layers.NcWalkCheckPasses COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_nc_walk.sh ${CMAKE_SOURCE_DIR})
add_test(NAME Layers.NcWalkCheckFailsOnPlanted
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers/CheckNcWalkPlanted.sh ${CMAKE_SOURCE_DIR})
# Operation links change in one place (scripts/check_op_links.sh) on the tree, and on copies with a change planted.
add_test(NAME Layers.OpLinksCheckPasses COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_op_links.sh ${CMAKE_SOURCE_DIR})
add_test(NAME Layers.OpLinksCheckFailsOnPlanted
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers/CheckOpLinksPlanted.sh ${CMAKE_SOURCE_DIR})
