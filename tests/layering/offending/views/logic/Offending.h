#pragma once
#  include <qpainter.h>
