# The instrument link: the serial interface, the command protocol, identification and auto-find.
# QtCore only; the QSerialPort implementation lives in dvcore_serial.
dv_core_module(link dvcore_base)
