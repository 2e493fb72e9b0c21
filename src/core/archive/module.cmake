# The inspection archive: an index of documents (SQLite through Qt SQL) with the named quantities
# of every result, the history of an item and the comparison of two inspections. No widgets.
dv_core_module(archive dvcore_results dvcore_document dvcore_table dvcore_link)
find_package(Qt6 REQUIRED COMPONENTS Sql)
target_link_libraries(dvcore_archive PUBLIC Qt6::Sql)
