#include "LineFields.h"
