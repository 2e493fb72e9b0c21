# The structure name lists, the value lists of the settings boxes and the installation names.
dv_core_module(names dvcore_structure)
