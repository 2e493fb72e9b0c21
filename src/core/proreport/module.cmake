# The German inspection protocol (PRO report): sheet layouts as data, the sheet list, filling on
# Create, storing edits, table paste and keeping the report in step with the structure; the report
# quantities (the measured values a sheet, an export and the archive read) and the report's
# structure hooks.
dv_core_module(proreport dvcore_results dvcore_document dvcore_structure dvcore_link dvcore_base)
