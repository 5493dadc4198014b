#include "Formats.h"
