# The Debian package, made by scripts/package.sh with `cpack -G DEB` from a build configured with VELLORO_PACKAGE.
#
# Its Depends: what dpkg-shlibdeps finds the program and its modules linked against, then what it cannot find,
# named here: the libraries that the program opens by their sonames on first use (src/components/Lazy*.cpp), each
# as the package that holds it on the build machine with the version its shlibs file asks for, the font
# packages whose faces the windows are designed in, and Qt's Wayland platform, which Qt loads as a plugin where a
# Wayland session has no X server (the X11 platform comes with Qt's own GUI library).

set(VELLORO_PACKAGE_FONTS fonts-liberation fonts-dejavu-core)
set(VELLORO_PACKAGE_PLATFORMS qt6-wayland)

# "libmpg123-0 (>= 1.31.2)": the package holding `soname` for this architecture, as its shlibs file names it (the
# dependency dpkg-shlibdeps would write for a program linked against it).
function(velloro_soname_dependency soname out)
    execute_process(COMMAND dpkg-query -S "*/${CMAKE_LIBRARY_ARCHITECTURE}/${soname}"
                    OUTPUT_VARIABLE found RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT found MATCHES "^([^:, ]+)(:[^:, ]+)?:")
        message(FATAL_ERROR "No installed package holds ${soname}: install it to build the package")
    endif()
    set(package ${CMAKE_MATCH_1})
    execute_process(COMMAND dpkg-query --control-show "${package}${CMAKE_MATCH_2}" shlibs
                    OUTPUT_VARIABLE shlibs ERROR_QUIET)
    string(REGEX MATCH "^(.+)\\.so\\.(.+)$" parts "${soname}")
    set(library ${CMAKE_MATCH_1})
    set(soversion ${CMAKE_MATCH_2})
    set(dependency ${package})
    string(REPLACE "\n" ";" entries "${shlibs}")
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^([^ ]+) ([^ ]+) (.+)$" AND CMAKE_MATCH_1 STREQUAL library
           AND CMAKE_MATCH_2 STREQUAL soversion)
            set(dependency "${CMAKE_MATCH_3}")
        endif()
    endforeach()
    set(${out} "${dependency}" PARENT_SCOPE)
endfunction()

# The sonames as the program's forwarders name them: LazyLibrary name({"libx.so.N"}).
file(GLOB lazy_sources ${CMAKE_SOURCE_DIR}/src/components/Lazy*.cpp)
set(opened_sonames)
foreach(source IN LISTS lazy_sources)
    file(STRINGS ${source} lines REGEX "^LazyLibrary [A-Za-z0-9_]+\\(\\{\"lib[^\"]+\\.so\\.[0-9]+\"")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "\"(lib[^\"]+)\"" soname "${line}")
        list(APPEND opened_sonames ${CMAKE_MATCH_1})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES opened_sonames)
list(SORT opened_sonames)
if(NOT opened_sonames)
    message(FATAL_ERROR "No library sonames found in src/components/Lazy*.cpp")
endif()

set(depends)
foreach(soname IN LISTS opened_sonames)
    velloro_soname_dependency(${soname} dependency)
    list(APPEND depends "${dependency}")
endforeach()
list(APPEND depends ${VELLORO_PACKAGE_FONTS} ${VELLORO_PACKAGE_PLATFORMS})
list(JOIN depends ", " VELLORO_PACKAGE_DEPENDS)
message(STATUS "Package depends, besides dpkg-shlibdeps: ${VELLORO_PACKAGE_DEPENDS}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velloro)
set(CPACK_PACKAGE_VENDOR "Velloro developers")
set(CPACK_PACKAGE_CONTACT "Velloro developers <support@velloro.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/COPYING)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velloro.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VELLORO_PACKAGE_DEPENDS}")
# The first line is the synopsis; CPack indents the others and writes the empty one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "skinned MP3 player for the desktop
Velloro plays MP3 files and playlists (M3U, PLS) in skinned, borderless
windows: a main window with the transport, the song's title and times and
an animated level display, a playlist window docked under it, a compact
one-line window and an icon in the system tray.

It also shows the current song's tags, converts batches of WAV files to MP3
and of MP3 files to WAV, and takes media keys and the desktop's sound
controls through the media-player interface on the session bus.")
include(CPack)
