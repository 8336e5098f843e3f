-- The tests' own sound server: only the null sinks the tests make, no sound
-- card or camera of the machine's.
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
