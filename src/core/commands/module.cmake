# Which commands are enabled: the rules as a pure function of a snapshot of the program's state,
# so they are testable without windows. The main window builds the snapshot and applies the result.
dv_core_module(commands dvcore_structure)
