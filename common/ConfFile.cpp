#include "ConfFile.h"
