# What `cmake --install` lays out below the prefix P:
#
#   P/lib/tavlin/Tavlin.app/Contents/MacOS/{tavlin-keyhelper,tavlin-serve,tavlin-widget-host}
#   P/lib/tavlin/Tavlin.app/Contents/PlugIns/TavlinWidgets.appex/Contents/
#                                                       {Info.plist,MacOS/TavlinWidgets}
#   P/bin/{tavlin-serve,tavlin-widget-host}          relative links into the bundle
#   P/lib/systemd/user/app.tavlin.serve.service      ExecStart: the installed tavlin-serve
#   P/share/applications/app.tavlin.WidgetBoard.desktop   Exec: P/bin/tavlin-widget-host board
#   P/share/man/man1/{tavlin-serve,tavlin-widget-host}.1.gz
#   P/share/icons/hicolor/{scalable,16x16,...,512x512}/apps/app.tavlin.WidgetBoard.{svg,png}
#
# The bundle is a private folder of executables that find each other by their places in it,
# and that only the widget host, the unit and the service's Node start; so it lives in one
# folder of the package's own below lib/, where the file system's hierarchy puts a program's
# internal executables. The application's own Resources (node, core/) are not ours: its
# packaging adds them to the same Contents folder.
#
# The two files that name installed paths are written at install time from the prefix the
# install really uses (`--prefix`, or CPack's packaging prefix under its DESTDIR staging).

set(TAVLIN_PACKAGE_NAME "tavlin-companions")
set(TAVLIN_INSTALL_BUNDLE_DIR "lib/tavlin/Tavlin.app" CACHE STRING
    "Where the application bundle goes, relative to the install prefix")
if(IS_ABSOLUTE "${TAVLIN_INSTALL_BUNDLE_DIR}")
  message(FATAL_ERROR "TAVLIN_INSTALL_BUNDLE_DIR must be relative to the prefix")
endif()
set(TAVLIN_INSTALL_CONTENTS "${TAVLIN_INSTALL_BUNDLE_DIR}/Contents")
set(tavlin_appex_contents "${TAVLIN_INSTALL_CONTENTS}/PlugIns/TavlinWidgets.appex/Contents")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# First of all, the prefix this install uses, checked.
install(CODE "include(\"${PROJECT_SOURCE_DIR}/cmake/TavlinInstallPrefix.cmake\")")

# The bundle.
set(tavlin_bundle_programs tavlin-keyhelper tavlin-serve)
set(tavlin_command_links tavlin-serve)
if(TARGET tavlin-widget-host)
  list(APPEND tavlin_bundle_programs tavlin-widget-host)
  list(APPEND tavlin_command_links tavlin-widget-host)
endif()
install(TARGETS ${tavlin_bundle_programs} RUNTIME DESTINATION "${TAVLIN_INSTALL_CONTENTS}/MacOS")
install(TARGETS TavlinWidgets RUNTIME DESTINATION "${tavlin_appex_contents}/MacOS")
install(FILES "$<TARGET_FILE_DIR:TavlinWidgets>/../Info.plist"
        DESTINATION "${tavlin_appex_contents}")
# A stripped install (the Debian package's) also drops the compilers' .comment notes, as
# Debian's own packaging does.
set(tavlin_installed_programs "${tavlin_appex_contents}/MacOS/TavlinWidgets")
foreach(program IN LISTS tavlin_bundle_programs)
  list(APPEND tavlin_installed_programs "${TAVLIN_INSTALL_CONTENTS}/MacOS/${program}")
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${tavlin_installed_programs})
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${file}\"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"cannot take the .comment section out of \${file}\")
      endif()
    endforeach()
  endif()
")

# The commands a person runs, as links on P/bin. The key helper is left out: it answers only
# the service's Node. The extension is left out: the host runs it.
set(tavlin_links_dir "${PROJECT_BINARY_DIR}/packaging/bin")
file(MAKE_DIRECTORY "${tavlin_links_dir}")
foreach(program IN LISTS tavlin_command_links)
  file(CREATE_LINK "../${TAVLIN_INSTALL_CONTENTS}/MacOS/${program}"
       "${tavlin_links_dir}/${program}" SYMBOLIC)
  install(FILES "${tavlin_links_dir}/${program}" DESTINATION bin)
endforeach()

# The user unit and the board's desktop entry, filled in with the installed paths.
install(CODE "
  set(source_dir \"${PROJECT_SOURCE_DIR}/packaging\")
  set(contents \"${TAVLIN_INSTALL_CONTENTS}\")
  set(work \"${PROJECT_BINARY_DIR}/packaging/install\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/TavlinInstallConfigured.cmake\")
")

# The board's icon, named by the desktop entries and the window.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/packaging/icons/hicolor" DESTINATION share/icons)

# Manual pages and the changelog go compressed, as Debian has them.
set(tavlin_compressed "")
function(tavlin_gzip source output)
  get_filename_component(folder "${output}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  add_custom_command(OUTPUT "${output}"
    COMMAND gzip -9 -n -c "${source}" > "${output}"
    DEPENDS "${source}" VERBATIM)
  set(tavlin_compressed ${tavlin_compressed} "${output}" PARENT_SCOPE)
endfunction()

# A manual page for each command on P/bin, from packaging/man/<program>.1.in with the parts
# that come from the programs' own code put in (cmake/TavlinManualPage.cmake): the widget
# host's command table, as its --help shows it, and the variables tavlin-serve removes,
# printed by a small program built from the launcher's list. So the pages cannot drift from
# the programs.
add_executable(tavlin-serve-manual-sections "${PROJECT_SOURCE_DIR}/packaging/man/serve_manual_sections.cpp")
target_include_directories(tavlin-serve-manual-sections PRIVATE "${PROJECT_SOURCE_DIR}")
set(tavlin_manual_sections_tavlin-serve tavlin-serve-manual-sections)
set(tavlin_manual_sections_tavlin-widget-host tavlin-widget-host)
foreach(program IN LISTS tavlin_command_links)
  set(template "${PROJECT_SOURCE_DIR}/packaging/man/${program}.1.in")
  set(page "${PROJECT_BINARY_DIR}/packaging/man/${program}.1")
  set(sections "${tavlin_manual_sections_${program}}")
  add_custom_command(OUTPUT "${page}"
    COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${template}" "-DOUTPUT=${page}"
            "-DPROGRAM=$<TARGET_FILE:${sections}>" "-DVERSION=${PROJECT_VERSION}"
            -P "${PROJECT_SOURCE_DIR}/cmake/TavlinManualPage.cmake"
    DEPENDS "${template}" "${sections}" "${PROJECT_SOURCE_DIR}/cmake/TavlinManualPage.cmake"
    VERBATIM)
  tavlin_gzip("${page}" "${page}.gz")
  install(FILES "${page}.gz" DESTINATION share/man/man1)
endforeach()
if(TAVLIN_BUILD_TESTS)
  # Each page as man reads it: no warning, every option of the help, every removed variable.
  add_test(NAME manual_pages
    COMMAND bash "${PROJECT_SOURCE_DIR}/packaging/man/manual_pages_test.sh"
            "${PROJECT_BINARY_DIR}" ${tavlin_command_links})
endif()

# Files only the Debian package carries (its copyright, changelog and lintian overrides); installed when CPack
# asks for the component, not by a plain `cmake --install`.
tavlin_gzip("${PROJECT_SOURCE_DIR}/packaging/debian/changelog"
            "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright"
              "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "share/doc/${TAVLIN_PACKAGE_NAME}"
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides"
        DESTINATION "share/lintian/overrides" RENAME "${TAVLIN_PACKAGE_NAME}"
        COMPONENT debian EXCLUDE_FROM_ALL)
add_custom_target(tavlin_install_files ALL DEPENDS ${tavlin_compressed})
