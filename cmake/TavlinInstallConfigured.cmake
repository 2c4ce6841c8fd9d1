# Runs at install time (from TavlinInstall.cmake's install(CODE)): writes the user unit and the
# board's desktop entry with the paths of this install and installs them. Given: source_dir
# (packaging/ of the sources), contents (the bundle's Contents, relative to the prefix), work
# (a folder of the build tree for the filled-in files) and tavlin_prefix from
# TavlinInstallPrefix.cmake.

set(prefix "${tavlin_prefix}")
set(TAVLIN_SERVE "${prefix}/${contents}/MacOS/tavlin-serve")
set(TAVLIN_WIDGET_HOST "${prefix}/bin/tavlin-widget-host")

# One folder per destination, so that installs to several places at once do not meet.
string(MD5 destination "$ENV{DESTDIR}|${prefix}")
set(work "${work}/${destination}")

configure_file("${source_dir}/app.tavlin.serve.service.in"
               "${work}/app.tavlin.serve.service" @ONLY)
configure_file("${source_dir}/app.tavlin.WidgetBoard.desktop.in"
               "${work}/app.tavlin.WidgetBoard.desktop" @ONLY)
file(INSTALL DESTINATION "${prefix}/lib/systemd/user" TYPE FILE
     FILES "${work}/app.tavlin.serve.service")
file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE
     FILES "${work}/app.tavlin.WidgetBoard.desktop")
file(REMOVE_RECURSE "${work}")
