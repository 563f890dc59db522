# The settings file, its older form, and the state, channel and own key files.
ravolent_add_test(settings_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/settings/ConfigFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/OldConfigFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/OptionItemsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/StateFilesTest.cpp
  LIBS ravolent_settings)
target_include_directories(settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings)
