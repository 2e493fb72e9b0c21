# The instrument models the program knows: one descriptor per model (caption, key, settings
# value, protocol variant, link family, download path, upload dialect and capabilities) and the
# model names instruments report. QtCore only; dvcore_base includes it, so every module and
# the windows read the same table.
dv_core_module(instrument)
