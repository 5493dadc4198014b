#include "Backups.h"
