# The release: the version in the program's resources, the files the zip holds, and CPack.
# The version is set once, by project(VERSION) in the root CMakeLists.txt.

# The texts of the zip, as the administrator opens them on Windows: CRLF line ends, the example
# settings file with a BOM (Notepad then saves a copy of it as UTF-8) and never under the live name
# bdadmin81.ini, which an update must not replace; the guide also as HTML. The step fails when
# the guide or the changelog speaks of another version than this one.
# Debian's python3-markdown belongs to the system's interpreter, which another python3 on PATH
# would hide.
find_program(BDADMIN_PYTHON3 python3 HINTS /usr/bin REQUIRED)
execute_process(COMMAND ${BDADMIN_PYTHON3} -c "import markdown" RESULT_VARIABLE bd_no_markdown OUTPUT_QUIET ERROR_QUIET)
if(bd_no_markdown)
  message(FATAL_ERROR "${BDADMIN_PYTHON3} has no markdown module: bash scripts/setup.sh installs python3-markdown")
endif()
set(bd_package_texts ${CMAKE_BINARY_DIR}/package-texts)
set(bd_text_names bdadmin81.ini.пример руководство.md руководство.html CHANGELOG.md LICENSE)
set(bd_text_files)
foreach(name ${bd_text_names})
  list(APPEND bd_text_files ${bd_package_texts}/${name})
endforeach()
set(bd_text_sources ${CMAKE_SOURCE_DIR}/packaging/bdadmin81.ini.пример ${CMAKE_SOURCE_DIR}/docs/руководство.md
                    ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/LICENSE)
add_custom_command(OUTPUT ${bd_text_files}
  COMMAND ${BDADMIN_PYTHON3} ${CMAKE_SOURCE_DIR}/packaging/prepare.py --version ${PROJECT_VERSION}
          --source ${CMAKE_SOURCE_DIR} --out ${bd_package_texts}
  DEPENDS ${bd_text_sources} ${CMAKE_SOURCE_DIR}/packaging/prepare.py
  COMMENT "Texts of the release zip"
  VERBATIM)
add_custom_target(package_texts ALL DEPENDS ${bd_text_files})

# The guide's pictures, made by scripts/screenshots.sh; named here so that a missing one fails.
set(bd_guide_images главное-окно.png авторизация.png оповещение.png пароль.png ошибка-настроек.png)
list(TRANSFORM bd_guide_images PREPEND ${CMAKE_SOURCE_DIR}/docs/images/ OUTPUT_VARIABLE bd_guide_image_files)

# One folder in the zip: unpacked into C:\Tools it becomes C:\Tools\bdadmin81, the same path for
# every version, so that a scheduled task keeps working after an update. The zip holds what these
# rules install and nothing else: the stand-ins and the tests have no install rules.
set(bd_package_folder bdadmin81)
install(TARGETS bdadmin81 RUNTIME DESTINATION ${bd_package_folder})
install(FILES ${bd_text_files} DESTINATION ${bd_package_folder})
install(FILES ${bd_guide_image_files} DESTINATION ${bd_package_folder}/images)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME bdadmin81)
set(CPACK_PACKAGE_VENDOR "Разработчики bdadmin81")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME bdadmin81-${PROJECT_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# No source package: the source is the repository.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
