// Fonts and painting need a GUI application object; the tests run on the
// offscreen platform.
#include "platform/ui/tests/testapplication.h"

// Font configuration keeps caches for the life of the process; they are not leaks.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }
