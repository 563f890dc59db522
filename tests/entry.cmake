# The entry machine, the keypad's digit rules and the PC keyboard: headless on the
# operations library against the simulated unit, and a few rows through the window.
ravolent_add_test(entry_test SOURCES entry/EntryMachineTest.cpp entry/DigitRulesTest.cpp entry/KeyboardMapTest.cpp entry/EntryCasesTest.cpp LIBS ravolent_operations cusim)
target_include_directories(entry_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/entry ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(entry_window_test SOURCES entry/EntryWindowTest.cpp LIBS ravolent_panel cusim)
target_include_directories(entry_window_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/panel)
