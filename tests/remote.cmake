# The remote-control server: the interpreter as a table against the simulated unit,
# the interpreter's sequences and re-entry, the line framing, the TCP server with
# hostile clients, the housekeeping tick, Hamlib's own rigctl client end to end, the
# server in the program over the panel's operations, and a bounded fuzz run.
set(REMOTE_TEST_INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/remote ${CMAKE_CURRENT_SOURCE_DIR}/link
  ${CMAKE_CURRENT_SOURCE_DIR}/restore ${CMAKE_CURRENT_SOURCE_DIR}/operations)

# remote_test(<name> <source> <libs>...): one test program of this area.
function(remote_test name source)
  ravolent_add_test(${name} SOURCES remote/${source} LIBS ${ARGN})
  target_include_directories(${name} PRIVATE ${REMOTE_TEST_INCLUDES})
endfunction()

remote_test(remote_interpreter_test InterpreterTableTest.cpp ravolent_remote cusim)
remote_test(remote_sequence_test InterpreterSequenceTest.cpp ravolent_remote cusim)
remote_test(remote_framing_test LineBufferTest.cpp ravolent_remote)
remote_test(remote_server_test ServerTest.cpp ravolent_remote cusim)
remote_test(remote_housekeeping_test HousekeepingTest.cpp ravolent_remote cusim)
remote_test(remote_rigctl_test RigctlTest.cpp ravolent_remote cusim)
remote_test(remote_program_test ProgramTest.cpp ravolent_remote_program cusim)
# The address dialog, the tick's lights and a client tuning the panel, in the real main
# window (offscreen).
ravolent_add_test(remote_window_test
  SOURCES remote/AddressDialogTest.cpp remote/WindowRemoteTest.cpp
  LIBS ravolent_panel cusim)
target_include_directories(remote_window_test PRIVATE ${REMOTE_TEST_INCLUDES} ${CMAKE_CURRENT_SOURCE_DIR}/panel)
# The bounded random run (a few seconds; RAVOLENT_FUZZ_SECONDS and RAVOLENT_FUZZ_SEED
# steer it).
remote_test(remote_fuzz_test InterpreterFuzzTest.cpp ravolent_remote)
