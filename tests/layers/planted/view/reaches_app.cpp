// A view file that reaches up into the application: refused.
#include "app/calendar_app.h"
#include "view/calendar_state.h"
