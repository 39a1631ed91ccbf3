# The release zip for CAD users: kz47.exe, the launchers the host starts
# (range selection and indicated points, horizontal and vertical; the
# exterior preset on range selection), a readme
# and the licence. The host reads launchers and users read the readme in
# Shift_JIS with CR LF; the sources in dist/ are UTF-8, so that they stay
# readable in review, and are converted here with iconv (which fails on any
# character Shift_JIS lacks rather than writing a wrong one).
#   cmake --build <Windows build folder> --target package
#     -> kz47-<version>-win64.zip, every file in its one top folder kz47/

find_program(KZ47_ICONV iconv)
if(NOT KZ47_ICONV)
  message(WARNING "iconv not found: no release zip (the launchers and readme need it)")
  return()
endif()

# One folder at the top of the zip, so that extracting it "here" (as Windows'
# own extractor and most others offer) makes one kz47 folder rather than
# scattering the files. Named by the program, not the version, so that the
# installed folder keeps its name from one version to the next.
set(kz47_zip_folder kz47)

# The readme's date and contact, from the release date and project() in
# CMakeLists.txt, so that every build of one version writes the same readme.
if(NOT KZ47_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  message(FATAL_ERROR "KZ47_RELEASE_DATE '${KZ47_RELEASE_DATE}' is not YYYY-MM-DD")
endif()
# 2026-01-05 -> 2026年1月5日
string(REGEX REPLACE "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" "\\1年\\2月\\3日" KZ47_RELEASE_DATE_TEXT
  "${KZ47_RELEASE_DATE}")
if(PROJECT_HOMEPAGE_URL)
  set(KZ47_CONTACT "${PROJECT_HOMEPAGE_URL}")
else()
  # No page of its own yet: the place the user got the release from.
  set(KZ47_CONTACT "このリリースを入手したページ（配布元）")
endif()

set(kz47_dist_files readme.txt kz47_range.bat kz47_points.bat kz47_range_v.bat
  kz47_points_v.bat kz47_exterior.bat)
set(kz47_dist_out "${CMAKE_CURRENT_BINARY_DIR}/dist")
foreach(name IN LISTS kz47_dist_files)
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/dist/${name}.in" "${kz47_dist_out}/utf8/${name}"
    @ONLY NEWLINE_STYLE CRLF)
  execute_process(COMMAND "${KZ47_ICONV}" -f UTF-8 -t CP932 "${kz47_dist_out}/utf8/${name}"
    OUTPUT_FILE "${kz47_dist_out}/${name}" RESULT_VARIABLE kz47_iconv_result)
  if(NOT kz47_iconv_result EQUAL 0)
    file(REMOVE "${kz47_dist_out}/${name}")
    message(FATAL_ERROR "dist/${name}.in: not convertible to Shift_JIS")
  endif()
  install(FILES "${kz47_dist_out}/${name}" DESTINATION ${kz47_zip_folder})
endforeach()
# The licence travels with every copy; ASCII, with the readme's line ends.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/LICENSE" "${kz47_dist_out}/LICENSE.txt" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${kz47_dist_out}/LICENSE.txt" DESTINATION ${kz47_zip_folder})
install(TARGETS kz47 RUNTIME DESTINATION ${kz47_zip_folder})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kz47)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "kz47-${PROJECT_VERSION}-win64")
# The zip's top folder is kz47/ from the install destinations above, not the
# package's file name that CPack would otherwise put there.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Symbols are of no use to a CAD user.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
include(CPack)
