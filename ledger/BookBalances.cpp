#include "BookBalances.h"
