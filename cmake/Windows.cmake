# The Windows build (cross-compiled with cmake/toolchain-mingw-w64-x86_64.cmake):
# the platform-neutral core with the Windows services below the web view
# (host/platform/win/), and their tests, run under Wine here. The WebView2
# window is not built yet (docs/windows.md), so there is no app executable.

# nlohmann-json is header-only: Debian's copy, seen through a folder of its own
# so that no other host header comes along into the cross build.
set(VL_NLOHMANN_JSON_DIR /usr/include/nlohmann CACHE PATH "The nlohmann-json headers (nlohmann-json3-dev)")
if(NOT EXISTS ${VL_NLOHMANN_JSON_DIR}/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${VL_NLOHMANN_JSON_DIR} (install nlohmann-json3-dev)")
endif()
set(VL_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third-party/include)
file(MAKE_DIRECTORY ${VL_THIRD_PARTY_INCLUDE})
file(CREATE_LINK ${VL_NLOHMANN_JSON_DIR} ${VL_THIRD_PARTY_INCLUDE}/nlohmann SYMBOLIC)
add_library(vljson INTERFACE)
target_include_directories(vljson SYSTEM INTERFACE ${VL_THIRD_PARTY_INCLUDE})

# Windows 10 APIs and the Unicode forms of every Win32 function.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

# --- files carried inside the executable -------------------------------------
# The page and the books are made by the Linux build (node, the book
# generator); given its folder, they are carried here too.
set(VL_NATIVE_BUILD_DIR "" CACHE PATH "A Linux build folder whose page and books the Windows build carries")
set(VL_EMBEDDED_FILES "")
foreach(size 16 32 48 64 128 256)
  list(APPEND VL_EMBEDDED_FILES "icons/icon-${size}.png=${CMAKE_SOURCE_DIR}/resources/icons/icon-${size}.png")
endforeach()
set(VL_HAVE_PAGE OFF)
if(VL_NATIVE_BUILD_DIR AND EXISTS ${VL_NATIVE_BUILD_DIR}/ui/index.html)
  set(VL_HAVE_PAGE ON)
  list(APPEND VL_EMBEDDED_FILES "ui/index.html=${VL_NATIVE_BUILD_DIR}/ui/index.html"
                                "ui/assets.pack=${VL_NATIVE_BUILD_DIR}/ui/assets.pack")
  foreach(name kana-tovari-book.pdf kana-tovari-book-ja.pdf kana-tovari-book-en.pdf kana-tovari-book-fr.pdf)
    list(APPEND VL_EMBEDDED_FILES "books/${name}=${VL_NATIVE_BUILD_DIR}/books/${name}")
  endforeach()
endif()
include(cmake/Embed.cmake)
vl_embed_files(${CMAKE_BINARY_DIR}/embedded_files.cpp "${VL_EMBEDDED_FILES}")
add_library(vlembedded STATIC ${CMAKE_BINARY_DIR}/embedded_files.cpp host/core/embedded.cpp)
target_include_directories(vlembedded PUBLIC ${CMAKE_SOURCE_DIR}/host)

# --- the core, with the Windows forms of file I/O, paths and HTTP ------------
add_library(vlcore STATIC
  host/core/books.cpp
  host/core/bridge.cpp
  host/core/file_pack.cpp
  host/core/http.cpp
  host/core/json_text.cpp
  host/core/open_url.cpp
  host/core/quote.cpp
  host/core/speech.cpp
  host/core/store.cpp
  host/core/update.cpp
  host/core/worker_pool.cpp
  host/platform/win/fileio_win.cpp
  host/platform/win/http_winhttp.cpp
  host/platform/win/paths_win.cpp
  host/platform/win/utf16.cpp)
target_include_directories(vlcore PUBLIC ${CMAKE_SOURCE_DIR}/host)
set(VL_SITE_URL "https://velmora.app" CACHE STRING "Base address of the maker's site (update catalogue and store page)")
set_property(SOURCE host/core/update.cpp APPEND PROPERTY COMPILE_DEFINITIONS "VL_SITE_URL=\"${VL_SITE_URL}\"")
target_link_libraries(vlcore PUBLIC vljson winhttp shell32 ole32)

# --- the Windows services below the web view ---------------------------------
add_library(vlplatform STATIC
  host/platform/win/downloads_win.cpp
  host/platform/win/fonts_win.cpp
  host/platform/win/shell_win.cpp)
target_include_directories(vlplatform PUBLIC ${CMAKE_SOURCE_DIR}/host)
target_link_libraries(vlplatform PUBLIC vlcore user32 gdi32 shell32 ole32)

if(VL_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/host/win)
endif()
