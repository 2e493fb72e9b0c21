dv_core_module(structure dvcore_base)
