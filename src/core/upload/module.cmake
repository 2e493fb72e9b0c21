# The structure upload: a document's structure written into the instrument's memory.
dv_core_module(upload dvcore_link dvcore_structure dvcore_download)
