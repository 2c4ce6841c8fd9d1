#include "TavlinServe/password_database.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

TEST(PasswordDatabase, GivesTheHomeTheCLibraryGives) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr) << "this user has no password entry";
    TavlinServe::TextBuffer home;
    home.append("before:");
    ASSERT_TRUE(TavlinServe::appendHomeFromPasswordDatabase(home));
    EXPECT_EQ(home.view(), std::string("before:") + entry->pw_dir);
}

} // namespace
