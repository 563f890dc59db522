# The state record codec and the command alphabet.
ravolent_add_test(record_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/record/RadioStateTest.cpp
  LIBS ravolent_transceiver)
