// A model header that reaches into the program: refused.
#include "app/calendar_app.h"
#include "platform/afx/growable_array.h"
