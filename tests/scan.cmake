# The band scan: the scan loop and its set-up over the panel's operations against the
# CU 8000 simulator, the scan files; and the scan window end to end with the real main
# window (offscreen), keeping a picture of the chart in the build folder.
ravolent_add_test(scan_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/scan/ScanLoopTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scan/ScanFileTest.cpp
  LIBS ravolent_scan cusim)
target_include_directories(scan_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/operations ${CMAKE_CURRENT_LIST_DIR}/scan)
ravolent_add_test(scan_window_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scan/ScanWindowTest.cpp
  LIBS ravolent_scan_window cusim)
target_include_directories(scan_window_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/panel ${CMAKE_CURRENT_LIST_DIR}/scan ${CMAKE_CURRENT_LIST_DIR}/remote)
add_dependencies(scan_window_test ravolent_data)
