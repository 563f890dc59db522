# The stop signals (SIGTERM, SIGHUP, SIGINT): their pipe into the event loop, the
# close-down they ask of the operations while the unit is busy, and the real program
# ended by each of them while powered on and off (slow: it starts the program several
# times and waits out one time-out of the unit).
ravolent_add_test(stop_signals_test SOURCES panel/StopSignalsTest.cpp LIBS ravolent_panel)
ravolent_add_test(close_when_line_free_test SOURCES operations/CloseWhenLineFreeTest.cpp LIBS ravolent_operations cusim)
target_include_directories(close_when_line_free_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(last_off_test SOURCES operations/LastOffTest.cpp LIBS ravolent_operations cusim)
ravolent_add_test(nothing_nests_test SOURCES operations/NothingNestsTest.cpp LIBS ravolent_operations cusim)
target_include_directories(last_off_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
ravolent_add_test(signal_close_down_test SOURCES power/SignalCloseDownTest.cpp LIBS ravolent_panel cusim LABELS slow)
target_include_directories(signal_close_down_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/panel)
add_dependencies(signal_close_down_test ravolent ravolent_data)
target_include_directories(nothing_nests_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
