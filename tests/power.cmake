# Power on and off end to end: the real main window under the offscreen platform, the
# simulated CU 8000 on a pty, a temporary HOME. Also the try-it script's settings file
# against the simulator program.
ravolent_add_test(power_test SOURCES power/PowerTest.cpp power/TryItTest.cpp LIBS ravolent_panel cusim)
target_include_directories(power_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/panel ${CMAKE_CURRENT_SOURCE_DIR}/operations)
add_dependencies(power_test cusim_program)
