#include "BookGrids.h"
