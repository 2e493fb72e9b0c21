# Photovoltaics: the PV module list and its private database workbook, and the PV analysis table.
dv_core_module(pv dvcore_results dvcore_document dvcore_link dvcore_download)
# FreeXL reads the ".xls" workbooks; ".xlsx" and ".ods" are zip files of XML read with libzip.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# libxlsxwriter writes the analysis table as a workbook any spreadsheet opens.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
target_link_libraries(dvcore_pv PRIVATE PkgConfig::FREEXL PkgConfig::LIBZIP PkgConfig::XLSXWRITER)
