// The program folder of the build tree (beside the programs) and of an installed tree (share/zenicho5).
#include "common/ProgramFolder.h"
#include "support/TempDir.h"

#include <QDir>

TEST(ProgramFolder, BesideTheProgramsOrInShareOnceInstalled)
{
    TempDir t;
    const QString build = t.path("build/app");
    QDir().mkpath(build + "/style");
    QDir().mkpath(t.path("build/share/zenicho5")); // a stray share folder does not win over the build tree
    EXPECT_EQ(ProgramFolderOf(build), build);

    QDir().mkpath(t.path("usr/bin"));
    QDir().mkpath(t.path("usr/share/zenicho5/style"));
    EXPECT_EQ(ProgramFolderOf(t.path("usr/bin")), t.path("usr/share/zenicho5"));

    // Neither: the programs' own folder, so that messages name a real place.
    QDir().mkpath(t.path("opt/bin"));
    EXPECT_EQ(ProgramFolderOf(t.path("opt/bin")), t.path("opt/bin"));
}
