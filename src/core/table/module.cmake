# The results table without widgets: the display-line markup, row assignment, the text rows of
# copy and export, the status roll-up and the export writers. The window, the light report and the
# command-line tool all build on it.
dv_core_module(table dvcore_results dvcore_document dvcore_proreport)
