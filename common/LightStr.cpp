#include "LightStr.h"
