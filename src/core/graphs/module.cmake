# Time series and PV curves of measurement items: parsing, axis ranges, the measurement table and
# what the graph windows and the command line draw. QtCore only.
dv_core_module(graphs dvcore_results dvcore_document)
