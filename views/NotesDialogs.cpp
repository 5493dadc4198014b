#include "NotesDialogs.h"
