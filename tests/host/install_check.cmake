# Installs the built app into a scratch prefix and checks what desktops read:
# the desktop entry (desktop-file-validate), the AppStream metainfo
# (appstreamcli validate), the icon at every hicolor size, the manual page and
# the Debian documents.
#   cmake -DBUILD_DIR=<build> -DOUT=<scratch> -P install_check.cmake
set(app_id app.velmora.Language)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${OUT}/usr
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
set(share ${OUT}/usr/share)

function(expect_file path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endfunction()

function(run_ok what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  set(run_out "${out}${err}" PARENT_SCOPE)
endfunction()

expect_file(${OUT}/usr/bin/velmora-language)
run_ok("the installed program's --version" ${OUT}/usr/bin/velmora-language --version)

# Desktop entry: valid, and naming the icon and window class of the app id.
set(desktop ${share}/applications/${app_id}.desktop)
expect_file(${desktop})
run_ok("desktop-file-validate" desktop-file-validate ${desktop})
if(run_out MATCHES "warning|error")
  message(FATAL_ERROR "desktop-file-validate: ${run_out}")
endif()
file(READ ${desktop} entry)
foreach(line "Exec=velmora-language" "Icon=${app_id}" "StartupWMClass=${app_id}" "Categories=Education;Languages;"
             "Name=Velmora Language" "Name[fa]=")
  string(FIND "${entry}" "\n${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()

# Metainfo: valid (no network), English and Persian texts, release 1.6, OARS.
set(metainfo ${share}/metainfo/${app_id}.metainfo.xml)
expect_file(${metainfo})
run_ok("appstreamcli validate" appstreamcli validate --no-net ${metainfo})
file(READ ${metainfo} meta)
foreach(part "<summary xml:lang=\"fa\">" "<p xml:lang=\"fa\">" "<caption xml:lang=\"fa\">" "<release version=\"1.6\""
             "<content_rating type=\"oars-1.1\"" "<launchable type=\"desktop-id\">${app_id}.desktop</launchable>")
  string(FIND "${meta}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "metainfo lacks ${part}")
  endif()
endforeach()
string(FIND "${meta}" "@VL_SITE_URL@" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "metainfo still holds the site placeholder")
endif()

# Icons: every size really is that size, plus the scalable drawing.
foreach(size 16 22 24 32 48 64 96 128 256 512)
  set(icon ${share}/icons/hicolor/${size}x${size}/apps/${app_id}.png)
  expect_file(${icon})
  run_ok("file" file -b ${icon})
  if(NOT run_out MATCHES "PNG image data, ${size} x ${size},")
    message(FATAL_ERROR "${icon}: ${run_out}")
  endif()
endforeach()
expect_file(${share}/icons/hicolor/scalable/apps/${app_id}.svg)

expect_file(${share}/man/man1/velmora-language.1.gz)
foreach(doc changelog.gz copyright)
  expect_file(${share}/doc/velmora-language/${doc})
endforeach()
file(REMOVE_RECURSE ${OUT})
