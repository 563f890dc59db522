# Runs one of Qt's translation tools (lupdate or lrelease, given -silent) and fails
# when the tool fails or prints anything: with -silent, all they print are warnings
# (a malformed //% text, two texts for one identifier, ...), and each of those leaves
# a text of the catalogue wrong.
#   cmake -P QuietTranslationTool.cmake -- <tool> <arguments>...
set(command "")
set(started OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(started)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(started ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "QuietTranslationTool.cmake: no tool given (after --)")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
list(GET command 0 tool)
get_filename_component(tool "${tool}" NAME)
# The tool's lines as it printed them (an error message would reflow them), then the
# failure.
if(NOT result EQUAL 0)
  message(NOTICE "${tool} failed (${result}):\n${output}")
  message(FATAL_ERROR "${tool} failed")
endif()
if(output MATCHES "[^ \t\r\n]")
  message(NOTICE "${tool} reported warnings, which are errors here:\n${output}")
  message(FATAL_ERROR "${tool} reported warnings")
endif()
