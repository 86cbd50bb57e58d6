// The tests' own helper, where its mistakes would hide behind the programs':
// which inherited settings of the environment a launch replaces.
#include <gtest/gtest.h>

#include "child_pipes.hpp"

namespace
{

TEST(ReplacedBy, ReplacesTheSettingsOfTheNamesItSets)
{
    Launch launch;
    launch.environment = {"CONSOLE_FAULTS=read:EIO", "LANG="};

    EXPECT_TRUE(replaced_by("CONSOLE_FAULTS=write:one", launch));
    EXPECT_TRUE(replaced_by("CONSOLE_FAULTS=", launch));
    EXPECT_TRUE(replaced_by("LANG=C.UTF-8", launch));
    // Another name, however alike.
    EXPECT_FALSE(replaced_by("CONSOLE_FAULTS_2=x", launch));
    EXPECT_FALSE(replaced_by("CONSOLE=x", launch));
    EXPECT_FALSE(replaced_by("LANGUAGE=en", launch));
    EXPECT_FALSE(replaced_by("PATH=/usr/bin", launch));
    // A setting without '=' names nothing; one shorter than a name must not
    // be read past its end (AddressSanitizer would tell).
    EXPECT_FALSE(replaced_by("CONSOLE_FAULTS", launch));
    EXPECT_FALSE(replaced_by("LANG", launch));
    EXPECT_FALSE(replaced_by("", launch));
    EXPECT_FALSE(replaced_by("L=", launch));
}

TEST(ReplacedBy, ReplacesNothingWithoutSettingsOfItsOwn)
{
    EXPECT_FALSE(replaced_by("PATH=/usr/bin", Launch{}));
}

} // namespace
