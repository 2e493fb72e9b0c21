dv_core_module(document dvcore_structure)
# libzip extracts ".TSRX" packages.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(dvcore_document PRIVATE PkgConfig::LIBZIP)
