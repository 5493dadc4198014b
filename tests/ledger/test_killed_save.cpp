// A year file saved by a process that is killed part way holds the old bytes or the new ones.
#include <gtest/gtest.h>
