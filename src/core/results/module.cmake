dv_core_module(results dvcore_base)
