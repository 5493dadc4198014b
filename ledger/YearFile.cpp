#include "YearFile.h"
