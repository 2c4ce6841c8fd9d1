# Writes a manual page from its template (cmake -P): every line "@section:NAME@" becomes what
# `PROGRAM --manual-page-section NAME` prints, and @PROJECT_VERSION@ the version.
#
#   cmake -DTEMPLATE=page.1.in -DOUTPUT=page.1 -DPROGRAM=path -DVERSION=0.1.0 \
#         -P cmake/TavlinManualPage.cmake
foreach(variable TEMPLATE OUTPUT PROGRAM VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "TavlinManualPage.cmake needs -D${variable}=...")
  endif()
endforeach()

file(READ "${TEMPLATE}" page)
string(REGEX MATCHALL "@section:[a-z-]+@" sections "${page}")
list(REMOVE_DUPLICATES sections)
foreach(placeholder IN LISTS sections)
  string(REGEX REPLACE "^@section:(.*)@$" "\\1" name "${placeholder}")
  execute_process(COMMAND "${PROGRAM}" --manual-page-section "${name}"
                  OUTPUT_VARIABLE section ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR section STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --manual-page-section ${name} failed (${status}): ${error}")
  endif()
  string(REGEX REPLACE "\n$" "" section "${section}")
  string(REPLACE "${placeholder}" "${section}" page "${page}")
endforeach()
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
