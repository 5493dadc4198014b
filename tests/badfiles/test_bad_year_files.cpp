// Bad year files: each is refused with a message naming file, line and field, or loads as the format allows.
#include <gtest/gtest.h>
