# The self tests and the service items of "Other functions", headless against the
# simulated unit (the operations fixture: a recording display and a temporary HOME).
ravolent_add_test(service_test
  SOURCES service/SelfTestsTest.cpp service/ServiceItemsTest.cpp
  LIBS ravolent_operations cusim)
target_include_directories(service_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations)
