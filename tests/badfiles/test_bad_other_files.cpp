// Bad settings, masters, holiday, backup-list and style files.
#include <gtest/gtest.h>
