// Our own small drawings of the notes and coins and of the three button icons: simple shapes in the
// colours people know the money by, not pictures of the real designs.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// Denomination k (0-based, in the window's order) drawn to fit `size`.
QPixmap DenominationPicture(int k, QSize size);
QIcon ClearIcon();
QIcon PrintIcon();
QIcon ExitIcon();
