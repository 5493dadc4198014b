#include "CalendarModel.h"
