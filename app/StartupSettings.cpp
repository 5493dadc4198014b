#include "StartupSettings.h"
