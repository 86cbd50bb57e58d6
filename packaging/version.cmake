# The version, from the first line of packaging/changelog, which is written
# nowhere else. A released entry names its release, "console-programs
# (1.3.0) unstable;": that is the version. While work goes on towards the
# next one, the entry is marked UNRELEASED and names it with "~dev",
# "console-programs (1.3.0~dev) UNRELEASED;", which dpkg and rpm sort before
# 1.3.0 and after 1.2.0: a build between releases names its packages and
# downloads so, and no one takes it for either.
#   include(packaging/version.cmake)    sets version, the numbers alone, for
#                                       project(), and package_version, whole
#   cmake -P packaging/version.cmake    prints package_version (scripts/release)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^console-programs \\((([0-9]+\\.[0-9]+\\.[0-9]+)(~dev)?)\\) ([A-Za-z-]+)")
    message(FATAL_ERROR "packaging/changelog: its first line names no version: ${latest}")
endif()
set(package_version ${CMAKE_MATCH_1})
set(version ${CMAKE_MATCH_2})
# Each without the other would name a build between releases as a release,
# or a release as a build between them.
if((CMAKE_MATCH_4 STREQUAL "UNRELEASED") AND NOT CMAKE_MATCH_3)
    message(FATAL_ERROR "packaging/changelog: an UNRELEASED entry's version ends in ~dev: ${latest}")
elseif(CMAKE_MATCH_3 AND NOT (CMAKE_MATCH_4 STREQUAL "UNRELEASED"))
    message(FATAL_ERROR "packaging/changelog: a released entry's version has no ~dev: ${latest}")
endif()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${package_version})
endif()
