# Writes the menu entry at install time with the full path of the installed
# game in Exec, so that the desktop starts it whether or not its folder is on
# PATH (a user install in ~/.local/bin often is not until a new login).
#   tarvello_install_desktop_entry(TEMPLATE APP_ID EXECUTABLE DESTINATION WORK_DIR)
# DESTINATION is the applications folder (DESTDIR is added as an install adds
# it); WORK_DIR holds the written entry until it is installed.

# The path as one argument of Exec: quoted when it holds anything that would
# split or expand it, then escaped as a desktop entry's string value.
function(tarvello_exec_argument path out)
  string(REPLACE "%" "%%" arg "${path}")
  if(arg MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" arg "${arg}")
    set(arg "\"${arg}\"")
  endif()
  string(REPLACE "\\" "\\\\" arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()

# Writes the entry from its template to FILE, starting EXECUTABLE.
function(tarvello_write_desktop_entry template app_id executable file)
  tarvello_exec_argument("${executable}" TARVELLO_EXEC)
  set(TARVELLO_APP_ID "${app_id}")
  configure_file("${template}" "${file}" @ONLY)
endfunction()

function(tarvello_install_desktop_entry template app_id executable destination work_dir)
  # A folder of its own for each place installed to: installs of one build
  # to several prefixes may run at once.
  string(MD5 place "$ENV{DESTDIR}${destination}")
  set(written "${work_dir}/${place}/${app_id}.desktop")
  tarvello_write_desktop_entry("${template}" "${app_id}" "${executable}" "${written}")
  file(INSTALL "${written}" DESTINATION "${destination}")
  # file(INSTALL) adds the entry to the install's list of the files it wrote
  # (install_manifest.txt), which is the install script's: hand it back.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
