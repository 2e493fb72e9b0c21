# The settings file and the folders the program reads and writes.
dv_core_module(settings)
