#include "LayoutFiles.h"
