# Runs at install time, before anything is installed: the absolute prefix of this install
# (`--prefix` may be relative to the working folder) in tavlin_prefix, or a stop when the
# unit and the desktop entry could not name it plainly.

cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE tavlin_prefix)
string(REGEX REPLACE "(.)/$" "\\1" tavlin_prefix "${tavlin_prefix}")
# Both files would need the path quoted and escaped (systemd and desktop entries each in their
# own way, '%' being a specifier in both); a plain path is asked for instead.
if(tavlin_prefix MATCHES "[ \t\n\"'\\%$`;]")
  message(FATAL_ERROR "install prefix \"${tavlin_prefix}\": the unit and the desktop entry need a "
                      "prefix without white space, quotes, backslashes, '%', '$', '`' or ';'")
endif()
