# Checks a Windows DLL: it exports exactly the expected undecorated names, and imports what it
# must (by default RaiseException: the export layer surfaces errors as Windows exceptions).
# Usage: cmake -DOBJDUMP=... -DDLL=... "-DEXPECTED=name;name;..." ["-DIMPORTS=name;..."] -P CheckExports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump -p ${DLL} failed")
endif()

set(wanted ${EXPECTED})
list(SORT wanted)

# "[Ordinal/Name Pointer] Table" lists one "[   n] Name" line per exported name.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]*\\[[ 0-9]+\\] [^\n]*\n)*)" table "${dump}")
string(REGEX MATCHALL "\\[[ 0-9]+\\] [^\n]+" entries "${CMAKE_MATCH_1}")
set(exported "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[[ 0-9]+\\] " "" name "${entry}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)

if(NOT wanted)
  message(FATAL_ERROR "no expected names given")
endif()
if(NOT exported STREQUAL wanted)
  message(FATAL_ERROR "exported: ${exported}\nexpected: ${wanted}")
endif()
if(NOT DEFINED IMPORTS)
  set(IMPORTS RaiseException)
endif()
foreach(name IN LISTS IMPORTS)
  if(NOT dump MATCHES "${name}")
    message(FATAL_ERROR "the DLL does not import ${name}: errors would not reach the host")
  endif()
endforeach()
message(STATUS "exports: ${exported}")
