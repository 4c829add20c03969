// Widgets need an application object; the tests run on the offscreen platform.
#include "platform/ui/tests/testapplication.h"

// The font configuration library keeps its caches until the process ends; the leak
// checker would count them against every test that lays out a widget.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }
