# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all): _FORTIFY_SOURCE, the strong stack protector, format
# checks, and read-only relocations bound at start (relro, bind-now). Debian's compilers make
# position-independent executables by default. The optimisation and debug flags stay the build
# type's, and the file prefix map is left out (the build tree's paths stay in the debug
# information). The default build, which the tests run and the Debian package ships, has
# them; the sanitizer and fuzz builds do not (fortified functions and sanitizers do not mix),
# and _FORTIFY_SOURCE is left out of unoptimised builds, where it does nothing but warn.
option(TAVLIN_HARDENING "Build with Debian's hardening flags from dpkg-buildflags" ON)
if(NOT TAVLIN_HARDENING OR TAVLIN_SANITIZE OR TAVLIN_BUILD_FUZZ)
  return()
endif()
find_program(TAVLIN_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TAVLIN_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

# tavlin_build_flags(KIND OUT): the flags of KIND (CPPFLAGS, CXXFLAGS, LDFLAGS) as a list,
# less -g..., -O... and -f...-prefix-map=....
function(tavlin_build_flags kind out)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "${TAVLIN_DPKG_BUILDFLAGS}" --get "${kind}"
    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${text}")
  list(FILTER flags EXCLUDE REGEX "^-g|^-O|^-f[a-z-]*prefix-map=")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

tavlin_build_flags(CPPFLAGS tavlin_cppflags)
tavlin_build_flags(CXXFLAGS tavlin_cxxflags)
tavlin_build_flags(LDFLAGS tavlin_ldflags)
foreach(flag IN LISTS tavlin_cppflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>")
  else()
    add_compile_options("${flag}")
  endif()
endforeach()
add_compile_options(${tavlin_cxxflags})
add_link_options(${tavlin_ldflags})
message(STATUS "Debian's hardening flags: ${tavlin_cppflags} ${tavlin_cxxflags} ${tavlin_ldflags}")
