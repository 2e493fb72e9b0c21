# The byte-exact text helpers: code pages, INI files, file stamps and the writer lock.
dv_core_module(text)
