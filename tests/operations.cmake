# The panel's operations driven headless: no widget, a recording display, the simulated
# CU 8000 on a pty and a temporary HOME.
ravolent_add_test(operations_test SOURCES operations/OperationsTest.cpp operations/WaitEventsTest.cpp LIBS ravolent_operations cusim)
target_include_directories(operations_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
