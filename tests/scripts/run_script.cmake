# Runs one script through the host and checks how the run ended.
#
#   cmake -DHOST=braxo-host -DFIXTURE=module.so -DSCRIPT=file.script -DWORK=dir -P run_script.cmake
#
# Header lines of the script (comments the host skips):
#   # host: ARGS...        more host options (e.g. --user CONSULTA)
#   # module: fixture      run the test form module instead of the real one
#   # module: list         a module whose list form designates its grid
#   # exit: N              the exit status the run must end with (default 0)
#   # output: TEXT         a text the host's output must hold (repeatable)
#   # absent: TEXT         a text it must not hold (repeatable)
#   # at-least: SECONDS    the run must not end sooner
# The host runs in WORK (its pictures land there) on a database created anew.
# With -DSERVER=POINTER_FILE (the tests' PostgreSQL cluster, tests/pgserver.sh)
# that database is a new one on the server (--server), dropped afterwards.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(args)
set(expected_exit 0)
set(outputs)
set(absents)
set(at_least 0)
file(STRINGS ${SCRIPT} header REGEX "^# (host|module|exit|output|absent|at-least): ")
foreach(line IN LISTS header)
  string(REGEX REPLACE "^# ([a-z-]+): (.*)$" "\\1" key "${line}")
  string(REGEX REPLACE "^# ([a-z-]+): (.*)$" "\\2" value "${line}")
  if(key STREQUAL "host")
    separate_arguments(more UNIX_COMMAND "${value}")
    list(APPEND args ${more})
  elseif(key STREQUAL "module" AND value STREQUAL "fixture")
    list(APPEND args --module ${FIXTURE})
  elseif(key STREQUAL "module" AND value STREQUAL "list")
    list(APPEND args --module ${LIST_FIXTURE})
  elseif(key STREQUAL "exit")
    set(expected_exit ${value})
  elseif(key STREQUAL "output")
    list(APPEND outputs "${value}")
  elseif(key STREQUAL "absent")
    list(APPEND absents "${value}")
  elseif(key STREQUAL "at-least")
    set(at_least ${value})
  endif()
endforeach()

set(ENV{BRAXO_SETTINGS_FILE} ${WORK}/classificacao_fiscal.ini)
set(target --db ${WORK}/demo.db)
if(SERVER)
  file(READ ${SERVER} cluster)
  string(STRIP "${cluster}" cluster)
  if(cluster STREQUAL "" OR NOT EXISTS ${cluster}/connection)
    message("SKIPPED: PostgreSQL not installed: packages postgresql-15 and postgresql-15-orafce")
    return()
  endif()
  string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 suffix)
  set(dbname script_${suffix})
  execute_process(COMMAND psql -X -q -h ${cluster} -p 5432 -U postgres -d postgres
                          -c "CREATE DATABASE ${dbname}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "the test database could not be created on the server")
  endif()
  set(target --server "host=${cluster} port=5432 user=postgres dbname=${dbname}")
endif()
string(TIMESTAMP started "%s%f")
execute_process(
  COMMAND ${HOST} ${target} ${args} --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
string(TIMESTAMP ended "%s%f")
if(SERVER)
  execute_process(COMMAND psql -X -q -h ${cluster} -p 5432 -U postgres -d postgres
                          -c "DROP DATABASE IF EXISTS ${dbname} WITH (FORCE)")
endif()
math(EXPR ms "(${ended} - ${started}) / 1000")
message("${out}${err}")
message("exit status ${rc} after ${ms} ms")

if(NOT rc STREQUAL expected_exit)
  message(FATAL_ERROR "the run ended with ${rc}, not ${expected_exit}")
endif()
foreach(text IN LISTS outputs)
  string(FIND "${out}${err}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the output does not hold: ${text}")
  endif()
endforeach()
foreach(text IN LISTS absents)
  string(FIND "${out}${err}" "${text}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "the output holds: ${text}")
  endif()
endforeach()
math(EXPR least "${at_least} * 1000")
if(ms LESS least)
  message(FATAL_ERROR "the run ended after ${ms} ms, before ${at_least} s")
endif()
