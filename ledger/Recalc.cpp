#include "Recalc.h"
