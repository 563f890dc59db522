# The radio operations on the transceiver (setters, state restore, state readout)
# against the CU 8000 simulator over a real pty.
ravolent_add_test(restore_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/restore/RadioSettersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/restore/StateRestoreTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/restore/StateReadoutTest.cpp
  LIBS ravolent_transceiver cusim)
target_include_directories(restore_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/link ${CMAKE_CURRENT_SOURCE_DIR}/restore)
