# Run by ctest as "Layering":
#   cmake -DSOURCE_DIR=root [-DDOC=map] [-DLINKS=file] [-DEXPECT=a|b|...] -P check_layering.cmake
#
# The layer table of docs/architecture.md is the one map of what may include
# what. Each row names its folder, its libraries, whether it may use Qt and
# the libraries it links. Every C++ file under SOURCE_DIR is held against the
# row of its folder:
#  - a quoted #include names a header of the folder itself or of a folder
#    whose library the row links, directly or through what that one links;
#  - a folder whose Qt column says "no" includes no Qt header;
#  - every folder that holds C++ files has a row;
#  - a project header in angle brackets counts as a quoted one, a quoted
#    "../" name is taken from the including file's folder, and every name is
#    held to the folder it reaches once its "." and ".." steps are taken;
#  - .inl files are scanned like headers, and no folder is skipped for its
#    name, only build trees (a CMakeCache.txt);
#  - every folder with windows (Qt "yes") but platform/qt/ uses no
#    QMessageBox or QFileDialog;
#  - a folder whose Qt column says "no" names no Qt type, macro or namespace
#    outside its comments either (a forward "class QString;" needs no
#    include);
#  - only the test stand-ins' own folder and the folders that link it hold a
#    stand-in: no class named like one (Fake..., Recording..., Scripted...,
#    Stub..., Mock...) or like a class of that folder.
# A row whose links column says "any" (the tests and the tool programs, at
# the top) may include every folder.
#
# LINKS (written at configure time: "folder|target|link,link,...") holds the
# table against CMake: a target (library or program) links no library of the
# project that the row of its folder does not list and no Qt library where
# the row says "no", and a row whose libraries are all built lists no library
# that none of them links.
#
# EXPECT ("|"-separated beginnings of faults) turns the run around for the
# planted leaks of LayeringCatchesLeaks: it passes only when every expected
# fault is found and nothing else.
cmake_minimum_required(VERSION 3.22)

if(NOT DOC)
  set(DOC ${SOURCE_DIR}/docs/architecture.md)
endif()
set(faults "")

# --- the table -------------------------------------------------------------
file(READ ${DOC} doc)
# Neither list separators nor brackets in the prose may cut the lines apart.
string(REPLACE ";" "," doc "${doc}")
string(REPLACE "[" "(" doc "${doc}")
string(REPLACE "]" ")" doc "${doc}")
string(REPLACE "\n" ";" doc_lines "${doc}")

set(folders "")
set(in_table FALSE)
foreach(line IN LISTS doc_lines)
  if(line MATCHES "^\\| *folder *\\| *library *\\| *Qt *\\| *links")
    set(in_table TRUE)
    continue()
  endif()
  if(NOT in_table)
    continue()
  endif()
  if(NOT line MATCHES "^\\|")
    break()
  endif()
  if(line MATCHES "^\\|[-| ]+$")
    continue()
  endif()
  if(NOT line MATCHES "^\\|([^|]*)\\|([^|]*)\\|([^|]*)\\|([^|]*)\\|")
    list(APPEND faults "${DOC}: a layer-table row without its four columns: ${line}")
    continue()
  endif()
  set(cell_folder "${CMAKE_MATCH_1}")
  set(cell_libs "${CMAKE_MATCH_2}")
  set(cell_qt "${CMAKE_MATCH_3}")
  set(cell_links "${CMAKE_MATCH_4}")
  string(REGEX MATCHALL "`[^`]+/`" row_folders "${cell_folder}")
  string(REGEX MATCHALL "kova_[a-z0-9_]+" row_libs "${cell_libs}")
  string(STRIP "${cell_qt}" cell_qt)
  string(REGEX REPLACE "\\([^)]*\\)" "" cell_links "${cell_links}")
  string(REGEX MATCHALL "[a-z][a-z0-9_]*" row_links "${cell_links}")
  foreach(f IN LISTS row_folders)
    string(REGEX REPLACE "^`(.*)/`$" "\\1" f "${f}")
    string(MAKE_C_IDENTIFIER "${f}" id)
    list(APPEND folders "${f}")
    set(libs_${id} ${row_libs})
    set(noqt_${id} FALSE)
    if(cell_qt STREQUAL "no")
      set(noqt_${id} TRUE)
    endif()
    set(any_${id} FALSE)
    if(row_links STREQUAL "any")
      set(any_${id} TRUE)
      set(row_links "")
    endif()
    set(links_${id} ${row_links})
    foreach(lib IN LISTS row_libs)
      string(REGEX REPLACE "^kova_" "" name "${lib}")
      set(home_${name} "${f}")
    endforeach()
  endforeach()
endforeach()
if(NOT folders)
  message(FATAL_ERROR "${DOC}: no layer table (| folder | library | Qt | links ...)")
endif()
# A folder before every folder it contains, so the first prefix that fits is
# the nearest row.
list(SORT folders ORDER DESCENDING)

# The row folder a path lies in ("" when none), its name as a variable
# (out_id) and whether it may include anything (out_any).
function(folder_of path out)
  foreach(f IN LISTS folders)
    string(FIND "${path}" "${f}/" at)
    if(at EQUAL 0 OR path STREQUAL f)
      string(MAKE_C_IDENTIFIER "${f}" id)
      set(${out} "${f}" PARENT_SCOPE)
      set(${out}_id "${id}" PARENT_SCOPE)
      set(${out}_any "${any_${id}}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
  set(${out}_any FALSE PARENT_SCOPE)
endfunction()

# What each folder may include: itself and the folders of everything its
# libraries link, followed through the rows.
foreach(f IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${f}" id)
  set(allowed "${f}")
  set(todo ${links_${id}})
  set(seen "")
  while(todo)
    list(POP_FRONT todo name)
    if(name IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${name})
    if(NOT DEFINED home_${name})
      list(APPEND faults "${f}/ (links): the layer table names ${name}, which no row builds")
      continue()
    endif()
    list(APPEND allowed "${home_${name}}")
    string(MAKE_C_IDENTIFIER "${home_${name}}" to)
    list(APPEND todo ${links_${to}})
  endwhile()
  set(allowed_${id} ${allowed})
endforeach()

# --- the includes ------------------------------------------------------------
# A build tree beside the sources (it holds a CMakeCache.txt, whatever its
# name) and the repository's own store are not sources; every other folder is.
file(GLOB children LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(files "")
foreach(c IN LISTS children)
  if(c STREQUAL ".git" OR EXISTS ${SOURCE_DIR}/${c}/CMakeCache.txt)
    continue()
  endif()
  if(IS_DIRECTORY ${SOURCE_DIR}/${c})
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${c}/*.cpp
         ${SOURCE_DIR}/${c}/*.hpp ${SOURCE_DIR}/${c}/*.h ${SOURCE_DIR}/${c}/*.inl)
    list(APPEND files ${found})
  elseif(c MATCHES "\\.(cpp|hpp|h|inl)$")
    list(APPEND files ${c})
  endif()
endforeach()

# Every folder with windows opens no message box or file dialog itself; only
# platform/qt/ implements them.
set(windows "")
foreach(f IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${f}" id)
  if(NOT noqt_${id} AND NOT any_${id} AND NOT f STREQUAL "platform/qt")
    list(APPEND windows ${f})
  endif()
endforeach()

# The stand-ins of the tests: the classes of the folder that builds
# kova_testing, and every class named as the tests name them.
set(fake_pattern "(Fake|Recording|Scripted|Stub|Mock)[A-Z][A-Za-z0-9_]*")
if(DEFINED home_testing)
  foreach(file IN LISTS files)
    string(FIND "${file}" "${home_testing}/" at)
    if(at EQUAL 0)
      file(STRINGS ${SOURCE_DIR}/${file} decls REGEX "^(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[:{]")
      foreach(d IN LISTS decls)
        string(REGEX REPLACE "^(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\2" name "${d}")
        string(APPEND fake_pattern "|${name}")
      endforeach()
    endif()
  endforeach()
endif()
# Qt's names: its classes, macros, namespace and integer types.
set(qt_name "(^|[^A-Za-z0-9_])(Q[A-Z][a-z][A-Za-z0-9]*|Q_[A-Z][A-Z_]*|Qt::|q(u?int[0-9]+|real))([^A-Za-z0-9_]|$)")

set(unlisted "")
foreach(file IN LISTS files)
  folder_of("${file}" f)
  get_filename_component(dir "${file}" DIRECTORY)
  if(f STREQUAL "")
    if(NOT dir IN_LIST unlisted)
      list(APPEND unlisted "${dir}")
      list(APPEND faults "${dir}/: holds C++ files but has no row in the layer table")
    endif()
    continue()
  elseif(f_any)
    continue()
  endif()
  set(id ${f_id})
  if(noqt_${id})
    file(STRINGS ${SOURCE_DIR}/${file} named REGEX "Q|q")
    foreach(line IN LISTS named)
      # What a comment says is prose; an include is held below.
      string(REGEX REPLACE "//.*$" "" line "${line}")
      if(line MATCHES "^[ \t]*(\\*|/\\*|#[ \t]*include)")
        continue()
      endif()
      if(line MATCHES "${qt_name}")
        list(APPEND faults "${file}: names the Qt name ${CMAKE_MATCH_2}, but ${f}/ builds without Qt")
        break()
      endif()
    endforeach()
  endif()
  if(DEFINED home_testing AND NOT home_testing IN_LIST allowed_${id})
    file(STRINGS ${SOURCE_DIR}/${file} decls REGEX "^[ \t]*(class|struct)[ \t]+(${fake_pattern})([ \t:{;]|$)")
    foreach(d IN LISTS decls)
      string(STRIP "${d}" d)
      list(APPEND faults "${file}: declares a test stand-in (${d}), but ${f}/ does not link ${home_testing}/")
    endforeach()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    set(inc "")
    if(line MATCHES "include[ \t]*<(Qt?[A-Z][^>]*)>")
      if(noqt_${id})
        list(APPEND faults "${file}: includes the Qt header ${CMAKE_MATCH_1}, but ${f}/ builds without Qt")
      endif()
    elseif(line MATCHES "include[ \t]*<([^>]+/[^>]+)>")
      # A project header in brackets is held to the same rule; a system
      # header (<linux/fs.h>) lies in no folder of the table.
      cmake_path(SET name NORMALIZE "${CMAKE_MATCH_1}")
      folder_of("${name}" to)
      if(NOT to STREQUAL "")
        set(inc "${name}")
      endif()
    elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      # A name beside the including file is taken from there first, and a
      # name that climbs ("../") always starts there; any other is taken
      # from the top, as the compiler finds it.
      if(NOT dir STREQUAL "" AND (inc MATCHES "^\\.\\./" OR EXISTS ${SOURCE_DIR}/${dir}/${inc}))
        set(inc "${dir}/${inc}")
      endif()
    endif()
    # "model/../engine/x.hpp" and "./model/x.hpp" are held to the folder they
    # name once their steps are taken.
    if(NOT inc STREQUAL "")
      cmake_path(SET inc NORMALIZE "${inc}")
    endif()
    if(inc STREQUAL "")
      continue()
    endif()
    folder_of("${inc}" to)
    if(to STREQUAL "")
      list(APPEND faults "${file}: includes ${inc}, which lies in no folder of the layer table")
    elseif(NOT to IN_LIST allowed_${id})
      list(JOIN links_${id} ", " said)
      if(said STREQUAL "")
        set(said "nothing")
      endif()
      list(APPEND faults "${file}: includes ${inc}, but ${f}/ links ${said}, which does not reach ${to}/")
    endif()
  endforeach()
  # The windows ask and choose files through platform/'s interfaces, which
  # the tests answer; a Qt box of their own would open in a test.
  foreach(w IN LISTS windows)
    string(FIND "${file}" "${w}/" at)
    if(at EQUAL 0)
      file(STRINGS ${SOURCE_DIR}/${file} used REGEX "Q(MessageBox|FileDialog)")
      foreach(u IN LISTS used)
        string(REGEX MATCH "Q(MessageBox|FileDialog)" q "${u}")
        list(APPEND faults "${file}: uses ${q} directly, not through platform/")
        break()
      endforeach()
      break()
    endif()
  endforeach()
endforeach()

# --- the table against CMake ---------------------------------------------------
if(LINKS)
  file(STRINGS ${LINKS} targets)
  set(built "")
  foreach(entry IN LISTS targets)
    string(REPLACE "|" ";" parts "${entry}")
    list(LENGTH parts n)
    if(n LESS 2)
      continue()
    endif()
    list(GET parts 0 dir)
    list(GET parts 1 target)
    set(linked "")
    if(n GREATER 2)
      list(GET parts 2 linked)
      string(REPLACE "," ";" linked "${linked}")
    endif()
    list(APPEND built ${target})
    folder_of("${dir}" f)
    if(f STREQUAL "")
      list(APPEND faults "${dir}/ (links): builds ${target} but has no row in the layer table")
      continue()
    elseif(f_any)
      continue()
    endif()
    set(id ${f_id})
    foreach(lib IN LISTS linked)
      if(lib MATCHES "^Qt[0-9]*::" AND noqt_${id})
        list(APPEND faults "${f}/ (links): ${target} links ${lib}, but ${f}/ builds without Qt")
      endif()
      if(NOT lib MATCHES "^kova_")
        continue()
      endif()
      string(REGEX REPLACE "^kova_" "" name "${lib}")
      if(DEFINED home_${name} AND home_${name} STREQUAL f)
        continue()
      endif()
      list(APPEND used_${id} ${name})
      if(NOT name IN_LIST links_${id})
        list(APPEND faults "${f}/ (links): ${target} links ${lib}, which the layer table does not list")
      endif()
    endforeach()
  endforeach()
  foreach(f IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${f}" id)
    if(any_${id} OR NOT libs_${id})
      continue()
    endif()
    set(complete TRUE)
    foreach(lib IN LISTS libs_${id})
      if(NOT lib IN_LIST built)
        set(complete FALSE)
      endif()
    endforeach()
    if(NOT complete)
      continue()  # a build without some of them (no Qt) cannot tell
    endif()
    foreach(name IN LISTS links_${id})
      if(DEFINED home_${name} AND home_${name} STREQUAL f)
        continue()  # a library of the folder itself, as kova_viewer_reader
      endif()
      if(NOT name IN_LIST used_${id})
        list(APPEND faults "${f}/ (links): the layer table lists ${name}, which no library of the folder links")
      endif()
    endforeach()
  endforeach()
endif()

# --- verdict -----------------------------------------------------------------
if(DEFINED EXPECT)
  string(REPLACE "|" ";" expected "${EXPECT}")
  # Whether a fault begins with a planted one's beginning.
  function(begins fault beginning out)
    string(FIND "${fault}" "${beginning}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endfunction()
  set(wrong "")
  foreach(e IN LISTS expected)
    set(hit FALSE)
    foreach(fault IN LISTS faults)
      begins("${fault}" "${e}" hit)
    endforeach()
    if(NOT hit)
      list(APPEND wrong "not caught: ${e}")
    endif()
  endforeach()
  foreach(fault IN LISTS faults)
    set(hit FALSE)
    foreach(e IN LISTS expected)
      begins("${fault}" "${e}" hit)
    endforeach()
    if(NOT hit)
      list(APPEND wrong "not planted: ${fault}")
    endif()
  endforeach()
  if(wrong)
    list(JOIN wrong "\n  " text)
    message(FATAL_ERROR "the planted leaks were not told apart:\n  ${text}")
  endif()
  list(JOIN faults "\n  " text)
  message(STATUS "every planted leak caught:\n  ${text}")
  return()
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "layering broken:\n  ${text}")
endif()
message(STATUS "layering holds")
