# The program context every front end starts with (settings, texts, folders), the edition's
# profile and the instrument model menu.
dv_core_module(app dvcore_i18n dvcore_settings dvcore_text)
