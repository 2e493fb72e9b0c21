# The instrument link: the serial interface, the command protocol, identification and auto-find.
# QtCore only; the QSerialPort implementation lives in dvcore_serial.
dv_core_module(link dvcore_base)
# serial is built right after link, because it implements link's serial interface.
if(EXISTS ${DV_CORE_DIR}/serial/module.cmake)
  include(${DV_CORE_DIR}/serial/module.cmake)
endif()
