# The panel's operations driven headless: no widget, a recording display, the simulated
# CU 8000 on a pty and a temporary HOME.
ravolent_add_test(operations_test SOURCES operations/OperationsTest.cpp operations/WaitEventsTest.cpp LIBS ravolent_operations cusim)
target_include_directories(operations_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(tuning_keys_test SOURCES operations/TuningKeysTest.cpp LIBS ravolent_operations cusim)
target_include_directories(tuning_keys_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(auto_repeat_test SOURCES operations/AutoRepeatTest.cpp LIBS ravolent_operations cusim)
target_include_directories(auto_repeat_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(status_poll_test SOURCES operations/StatusPollTest.cpp LIBS ravolent_operations cusim)
target_include_directories(status_poll_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(transmitter_follow_test SOURCES operations/TransmitterFollowTest.cpp LIBS ravolent_operations cusim)
target_include_directories(transmitter_follow_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
# The function and mode keys: one table of (key, start state) and the tests of their
# failures, reconnections, repeats and waits.
ravolent_add_test(operations_key_table_test SOURCES operations/KeyTableTest.cpp LIBS ravolent_operations cusim)
target_include_directories(operations_key_table_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(operations_key_failure_test SOURCES operations/KeyFailureTest.cpp LIBS ravolent_operations cusim)
target_include_directories(operations_key_failure_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(operations_key_timing_test SOURCES operations/KeyTimingTest.cpp LIBS ravolent_operations cusim)
target_include_directories(operations_key_timing_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(operations_mode_key_test SOURCES operations/ModeKeyTest.cpp LIBS ravolent_operations cusim)
target_include_directories(operations_mode_key_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
# The panel's timers: their rule as a table, and the operations that change what they
# follow (also the band scan's and the remote program's, over the same operations).
ravolent_add_test(panel_timers_test SOURCES operations/PanelTimersTest.cpp
  LIBS ravolent_operations ravolent_scan ravolent_remote_program cusim)
target_include_directories(panel_timers_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
# The one wait for a free line: its ends as a table (no simulator).
ravolent_add_test(line_free_wait_test SOURCES operations/LineFreeWaitTest.cpp LIBS ravolent_operations)
