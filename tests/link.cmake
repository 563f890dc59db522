# The CU link over a real pty against the CU 8000 simulator, the serial line settings, and
# the serial port on bare ptys (lost line, bounded drain, exclusive open, non-terminals).
ravolent_add_test(link_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/link/CuLinkSendTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/link/CuLinkReconnectTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/link/CuLinkReplyTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/link/CuLinkPortTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/link/SerialPortTest.cpp
  LIBS ravolent_transceiver cusim)
target_include_directories(link_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/link)
