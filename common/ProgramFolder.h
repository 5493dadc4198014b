// Where the programs find their program folder (masters, templates, pictures, help): beside the
// executable in the build tree, "../share/zenicho5" beside "bin" once installed.
#pragma once

#include <QString>

// The program folder for executables in `executableFolder`: that folder itself when it holds the
// shipped templates, else "<executableFolder>/../share/zenicho5" when that exists, else the
// executable's folder (so that a message still names a real place).
QString ProgramFolderOf(const QString& executableFolder);
// The same for the running process.
QString ProgramFolder();
// The folder of the running executable, where the other programs are.
QString ExecutableFolder();
