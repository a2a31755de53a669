# cmake -DSRC=<assets> -DDST=<program dir> -P CopyAssets.cmake
# Copies the data tree beside the program. Files the user changes are copied only when they
# are missing; everything else is refreshed when it differs.
if(NOT SRC OR NOT DST)
  message(FATAL_ERROR "CopyAssets.cmake needs -DSRC and -DDST")
endif()

function(_user_owned rel out)
  set(_owned FALSE)
  if(rel MATCHES "^(ustawienia\\.opt|baza\\.adb|bazaf\\.adb)$"
     OR rel MATCHES "^szablony/"
     OR rel MATCHES "^lng/[^/]*\\.lng$"
     OR rel MATCHES "^ust[^/]*\\.opt$")
    set(_owned TRUE)
  endif()
  set(${out} ${_owned} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE ${SRC} ${SRC}/*)
foreach(rel IN LISTS _files)
  set(_to ${DST}/${rel})
  _user_owned(${rel} _owned)
  if(_owned AND EXISTS ${_to})
    continue()
  endif()
  get_filename_component(_dir ${_to} DIRECTORY)
  file(MAKE_DIRECTORY ${_dir})
  file(COPY_FILE ${SRC}/${rel} ${_to} ONLY_IF_DIFFERENT)
endforeach()

# Folders and files the program expects even when the tree ships none.
foreach(d lng skins pomoc szablony data clipart backgrounds)
  file(MAKE_DIRECTORY ${DST}/${d})
endforeach()
foreach(f baza.adb bazaf.adb)
  if(NOT EXISTS ${DST}/${f})
    file(WRITE ${DST}/${f} "")
  endif()
endforeach()
