# The CU 8000 simulator's own behaviour.
ravolent_add_test(cusim_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cusim/CuSimulatorTest.cpp
  LIBS ravolent_transceiver cusim)

# The simulated unit's model on its own (no line).
ravolent_add_test(cusim_model_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cusim/UnitModelTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cusim/SelfTestStreamTest.cpp
  LIBS cusim)

# The simulator's program as try.sh runs it: its --help and its usage.
ravolent_add_test(cusim_program_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cusim/CuSimProgramTest.cpp)
add_dependencies(cusim_program_test cusim_program)
