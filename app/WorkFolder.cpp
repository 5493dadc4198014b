#include "WorkFolder.h"
