# The inspection archive: an index of documents (SQLite through Qt SQL) with the named quantities
# of every result, the history of an item and the comparison of two inspections. No widgets.
dv_core_module(archive dvcore_results dvcore_document dvcore_table dvcore_link dvcore_proreport)
find_package(Qt6 REQUIRED COMPONENTS Sql)
# Private: nothing outside the archive talks SQL, so the rest of the program is built without it.
target_link_libraries(dvcore_archive PRIVATE Qt6::Sql)
