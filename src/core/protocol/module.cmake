# The German inspection protocol (PRO report): sheet layouts as data, the sheet list, filling on
# Create, storing edits, table paste and keeping the report in step with the structure.
dv_core_module(protocol dvcore_results dvcore_base)
