# Installed as Linux programs are: the program in bin/, its desktop entry named by the application identifier,
# its icon in the hicolor theme's sizes, its manual page, and the changelog and copyright notice that a Debian
# package carries; CPack makes a Debian package of the same files.
#   cmake --install build --prefix <dir>      cd build && cpack -G DEB
# Product values come from product.json (read by the main CMakeLists.txt into product_json).
string(JSON PRODUCT_NAME GET "${product_json}" productName)
string(JSON product_line GET "${product_json}" productLine)
string(JSON PRODUCT_VERSION GET "${product_json}" version)
string(JSON IDENTIFIER GET "${product_json}" identifier)
string(TOLOWER "${PRODUCT_NAME}" PACKAGE_NAME)
# The description is the product line with a hyphen-minus in place of the em dash.
string(REPLACE "—" "-" PRODUCT_DESCRIPTION "${product_line}")
string(REPLACE "${PRODUCT_NAME} — " "" product_edition "${product_line}")
# GTK names the window's class after the program name with its first letter in capitals.
string(SUBSTRING "${PACKAGE_NAME}" 0 1 first_letter)
string(TOUPPER "${first_letter}" first_letter)
string(SUBSTRING "${PACKAGE_NAME}" 1 -1 other_letters)
set(WINDOW_CLASS "${first_letter}${other_letters}")
string(TOUPPER "${PACKAGE_NAME}" PACKAGE_NAME_UPPER)

include(GNUInstallDirs)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)  # installing needs only the program, not the tests and benchmarks
install(TARGETS pelverin RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
configure_file("${CMAKE_SOURCE_DIR}/src/platform/gtk/desktop-entry.in" "${CMAKE_BINARY_DIR}/${IDENTIFIER}.desktop" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${IDENTIFIER}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size 16 24 32 48 64 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/icons/hicolor/${size}x${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${IDENTIFIER}.png")
endforeach()

# The manual page and the changelog go in compressed as Debian wants them: gzip at its best, without the name
# and time of the file, so the same sources make the same package.
find_program(GZIP gzip REQUIRED)
function(install_gzipped source compressed destination)
  execute_process(COMMAND "${GZIP}" -9n -c "${source}" OUTPUT_FILE "${compressed}" COMMAND_ERROR_IS_FATAL ANY)
  install(FILES "${compressed}" DESTINATION "${destination}")
endfunction()
set(gtk_dir "${CMAKE_SOURCE_DIR}/src/platform/gtk")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${gtk_dir}/debian-changelog")
configure_file("${gtk_dir}/pelverin.1.in" "${CMAKE_BINARY_DIR}/${PACKAGE_NAME}.1" @ONLY)
install_gzipped("${CMAKE_BINARY_DIR}/${PACKAGE_NAME}.1" "${CMAKE_BINARY_DIR}/${PACKAGE_NAME}.1.gz" "${CMAKE_INSTALL_MANDIR}/man1")
set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${PACKAGE_NAME}")
install_gzipped("${gtk_dir}/debian-changelog" "${CMAKE_BINARY_DIR}/changelog.gz" "${doc_dir}")
install(FILES "${gtk_dir}/debian-copyright" DESTINATION "${doc_dir}" RENAME copyright)

# The Debian package: what the program needs at run time comes from its libraries (WebKitGTK, GTK and the rest,
# through dpkg-shlibdeps), and the fonts its sheets are drawn with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PRODUCT_VERSION}")
# Debian's one-line synopsis says what the package is (it must not begin with the package's name); the extended
# description follows it in the control file.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "construction health and safety file compiler (${product_edition})")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A desktop program with which a contractor compiles the construction health
and safety file that it hands its client before site work starts: company
particulars, personnel and their certificates, the document register, risk
assessments and method statements, printed as one file.")
set(CPACK_PACKAGE_CONTACT "${PRODUCT_NAME} maintainers <maintainers@pelverin.example>")  # a placeholder like the server origin
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_STRIP_FILES ON)
include(CPack)

add_test(NAME install_layout COMMAND bash "${CMAKE_SOURCE_DIR}/src/tests/install_layout.sh" "${CMAKE_BINARY_DIR}" "${IDENTIFIER}")
