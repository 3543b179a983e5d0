# The picture tool on a program folder laid out afresh, as a new build lays it out (its
# Default.cfg shows the new-job wizard at start): kestrilon_dialogs starts without the
# wizard and writes the pictures of every dialog instead of waiting in it.
if(KESTRILON_GUI)
  add_test(NAME DialogPicturesFromAFreshFolder
    COMMAND ${CMAKE_COMMAND}
      -DDIALOGS=$<TARGET_FILE:kestrilon_dialogs>
      -DFOLDER=$<TARGET_FILE:kestrilon_folder>
      -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/dialog_pictures
      -P ${CMAKE_CURRENT_SOURCE_DIR}/data/dialogs/run.cmake)
  set_tests_properties(DialogPicturesFromAFreshFolder PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endif()
