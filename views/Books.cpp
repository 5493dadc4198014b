#include "Books.h"
