# Language texts (the INI language files, their lookup and the chosen language) and the text codes
# of the instrument's texts.
dv_core_module(i18n dvcore_text dvcore_settings)
