#include "ListingGrid.h"
