# The state manager and the small windows of the menus: the manager's file operations
# without widgets, then the windows on the main window (port name, about box, licence,
# manual, the manager with its rename and copy dialogs).
ravolent_add_test(dialogs_files_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/StateManagerFilesTest.cpp
  LIBS ravolent_settings)
target_include_directories(dialogs_files_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings)

ravolent_add_test(dialogs_windows_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dialogs/StateManagerWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs/SmallDialogsTest.cpp
  LIBS ravolent_panel cusim)
target_include_directories(dialogs_windows_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/panel)
add_dependencies(dialogs_windows_test ravolent_data)
