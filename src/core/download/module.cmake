# Result download: the four conversations that read an instrument's memory, the structure built
# from what arrived, the exchange file and the downloads archive.
dv_core_module(download dvcore_link dvcore_results)
