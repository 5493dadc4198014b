#include "NewYear.h"
