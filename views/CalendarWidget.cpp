#include "CalendarWidget.h"
