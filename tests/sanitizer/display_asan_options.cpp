// Linked only into sanitizer builds of test executables that open windows: the system's GL
// drivers and D-Bus client leak at exit, outside our code, so their leak check stays off.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
