-- The tests' own sound server: no Bluetooth device of the machine's.
bluez_monitor.enabled = false
