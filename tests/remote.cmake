# The remote-control server: the interpreter as a table against the simulated unit,
# the interpreter's sequences and re-entry, the line framing, the TCP server with
# hostile clients, the housekeeping tick, Hamlib's own rigctl client end to end, and a
# bounded fuzz run of the interpreter and the framing.
set(REMOTE_TEST_INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/remote ${CMAKE_CURRENT_SOURCE_DIR}/link
  ${CMAKE_CURRENT_SOURCE_DIR}/restore)
ravolent_add_test(remote_interpreter_test
  SOURCES remote/InterpreterTableTest.cpp
  LIBS ravolent_remote cusim)
target_include_directories(remote_interpreter_test PRIVATE ${REMOTE_TEST_INCLUDES})
ravolent_add_test(remote_sequence_test
  SOURCES remote/InterpreterSequenceTest.cpp
  LIBS ravolent_remote cusim)
target_include_directories(remote_sequence_test PRIVATE ${REMOTE_TEST_INCLUDES})
ravolent_add_test(remote_framing_test
  SOURCES remote/LineBufferTest.cpp
  LIBS ravolent_remote)
ravolent_add_test(remote_server_test
  SOURCES remote/ServerTest.cpp
  LIBS ravolent_remote cusim)
target_include_directories(remote_server_test PRIVATE ${REMOTE_TEST_INCLUDES})
ravolent_add_test(remote_housekeeping_test
  SOURCES remote/HousekeepingTest.cpp
  LIBS ravolent_remote cusim)
target_include_directories(remote_housekeeping_test PRIVATE ${REMOTE_TEST_INCLUDES})
ravolent_add_test(remote_rigctl_test
  SOURCES remote/RigctlTest.cpp
  LIBS ravolent_remote cusim)
target_include_directories(remote_rigctl_test PRIVATE ${REMOTE_TEST_INCLUDES})
# The server in the program: power on and off, the housekeeping tick, rigctl on the
# panel's operations.
ravolent_add_test(remote_program_test
  SOURCES remote/ProgramTest.cpp
  LIBS ravolent_remote_program cusim)
target_include_directories(remote_program_test PRIVATE ${REMOTE_TEST_INCLUDES} ${CMAKE_CURRENT_SOURCE_DIR}/operations)
