#include "LedgerData.h"
