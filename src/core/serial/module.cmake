# The serial line on QSerialPort: the real implementation of link's SerialLine.
dv_core_module(serial dvcore_link)
target_link_libraries(dvcore_serial PUBLIC Qt6::SerialPort)
