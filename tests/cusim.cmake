# The CU 8000 simulator's own behaviour.
ravolent_add_test(cusim_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cusim/CuSimulatorTest.cpp
  LIBS ravolent_transceiver cusim)

# The simulated unit's model on its own (no line).
ravolent_add_test(cusim_model_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cusim/UnitModelTest.cpp
  LIBS cusim)
